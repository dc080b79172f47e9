// Which entries of the shader folder the player watches.
#pragma once

#include <filesystem>
#include <string_view>

namespace tovira::live {

// The folder of the shader files under a maker's FOLDER (FOLDER/src/shaders).
std::filesystem::path shader_folder_under(const std::filesystem::path& folder);

// The two shader files' names, as R reads them.
std::string_view vertex_file_name();
std::string_view fragment_file_name();

// True for vertex.glsl and fragment.glsl only: an editor's side files (.#fragment.glsl,
// fragment.glsl~, .fragment.glsl.swp, 4913, fragment.glsl___jb_tmp___) never matter.
bool is_shader_file_name(std::string_view name);

} // namespace tovira::live
