// Where R reads the shader texts from, relative to the working directory.
#pragma once

namespace tovira {

inline constexpr const char* vertex_shader_path = "src/shaders/vertex.glsl";
inline constexpr const char* fragment_shader_path = "src/shaders/fragment.glsl";

} // namespace tovira
