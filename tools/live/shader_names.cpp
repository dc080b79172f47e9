/*
 * Takes the folder and both file names from the shader path constants, so what is watched cannot
 * drift from those paths.
 */
#include "shader_names.h"

#include "shader_files.h"

namespace tovira::live {
namespace {

// Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
std::string_view file_name_of(std::string_view path) { return path.substr(path.rfind('/') + 1); }

} // namespace

std::filesystem::path shader_folder_under(const std::filesystem::path& folder) {
    return folder / std::filesystem::path(vertex_shader_path).parent_path();
}

std::string_view vertex_file_name() { return file_name_of(vertex_shader_path); }

std::string_view fragment_file_name() { return file_name_of(fragment_shader_path); }

bool is_shader_file_name(std::string_view name) { return name == vertex_file_name() || name == fragment_file_name(); }

} // namespace tovira::live
