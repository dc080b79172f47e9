// The error value of building a shader, and the wording of a file that cannot be read.
#pragma once

#include <string>
#include <string_view>

namespace tovira {

struct ShaderError {
    std::string message;

    std::string display() const; // "failed at shader: " + message
    std::string debug() const;   // ShaderError("...") with the message escaped
};

// "failed to read shader source file: " and the reason.
ShaderError unreadable_shader_file(std::string_view reason);

// A system error number as a reason: "No such file or directory (os error 2)".
std::string os_error_text(int code);

} // namespace tovira
