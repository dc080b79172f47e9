// The scene's shader texts as built into the program, identical to src/shaders/*.glsl.
#pragma once

#include <string_view>

namespace tovira::shaders {

std::string_view vertex_text();
std::string_view fragment_text();

} // namespace tovira::shaders
