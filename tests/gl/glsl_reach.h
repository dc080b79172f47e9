// What a piece of GLSL can reach in a shader text: the functions, constants, uniforms,
// types and macros it names, and theirs in turn.
#pragma once

#include <string>
#include <string_view>

namespace tovira::test {

// The reachable top-level parts of `glsl`, in their order there, without comments and
// with all spacing made one blank. A part whose name cannot be told (a #version line,
// say) counts as reachable, so two texts compare as different rather than as the same.
std::string reachable_text(std::string_view glsl, std::string_view code);

} // namespace tovira::test
