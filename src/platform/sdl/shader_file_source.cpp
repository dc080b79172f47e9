/*
 * Reads shaders from disk; the caller owns the new source.
 */
#include "platform/shader_file_source.h"

namespace tovira {

std::unique_ptr<ShaderFileSource> platform_shader_files() { return std::make_unique<DiskShaderFiles>(); }

} // namespace tovira
