// Where R gets the shader files in this backend: from disk at once, or fetched and
// delivered later (see shader_files.h). Each backend implements it.
#pragma once

#include "shader_files.h"

#include <memory>

namespace tovira {

std::unique_ptr<ShaderFileSource> platform_shader_files();

} // namespace tovira
