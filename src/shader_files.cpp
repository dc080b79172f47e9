/*
 * Serves a reload from disk by reading both files before it returns.
 */
#include "shader_files.h"

#include "shader.h"

namespace tovira {

std::optional<ShaderFiles> DiskShaderFiles::request() {
    return ShaderFiles{read_shader_file(vertex_shader_path), read_shader_file(fragment_shader_path)};
}

} // namespace tovira
