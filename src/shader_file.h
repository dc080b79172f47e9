// Reading a shader file as R takes it, without GL: usable where no context exists.
#pragma once

#include "result.h"
#include "shader_error.h"

#include <optional>
#include <string>
#include <string_view>

namespace tovira {

// The whole of a regular file, byte for byte.
Result<std::string, ShaderError> read_shader_file(const std::string& path);

// The error R gives for a file's bytes that are not UTF-8; nothing when they are.
std::optional<ShaderError> check_shader_text(std::string_view bytes);

// A file R would compile: read whole, and UTF-8.
Result<std::string, ShaderError> read_shader_text(const std::string& path);

} // namespace tovira
