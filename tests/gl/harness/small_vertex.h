// The smallest vertex text the scene's quad draws with, for tests whose program's
// vertex stage does not matter.
#pragma once

#include <string_view>

namespace tovira::test {

constexpr std::string_view small_vertex_text = "#version 330 core\nlayout (location = 0) in vec3 Position;\n"
                                               "void main() { gl_Position = vec4(Position, 1.0); }\n";

} // namespace tovira::test
