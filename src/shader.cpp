/*
 * Turns GLSL text into a compiled shader object or a ShaderError. from_file() reads the disk,
 * from_file_contents() rejects bytes that are not UTF-8, and from_source() hands the text to GL.
 * Each stage returns its error at once, so GL creates no object for a file that fails an earlier
 * one.
 */
#include "shader.h"

#include "utf8.h"

#include <vector>

namespace tovira {

std::string ShaderError::display() const { return "failed at shader: " + message; }

std::string ShaderError::debug() const { return "ShaderError(" + quoted_literal(message) + ")"; }

Result<Shader, ShaderError> Shader::from_source(std::string_view source, GLenum kind, FailedObject failed) {
    // GL reads the text up to a NUL, so one inside would silently cut it short.
    if (const auto nul = source.find('\0'); nul != std::string_view::npos) {
        return ShaderError{"shader source contains a NUL byte at offset " + std::to_string(nul)};
    }
    const GLuint id = glCreateShader(kind);
    // A string_view need not end in a NUL, but glShaderSource without lengths reads up to one,
    // hence the copy.
    const std::string terminated(source);
    const GLchar* text = terminated.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);

    GLint status = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return Shader(id);
    // With Deleted, this owner keeps the failed object until return, after its log has been read;
    // with Kept it holds 0 and `id` stays alive.
    const Shader object_of_failure(failed == FailedObject::Deleted ? id : 0);

    GLint length = 0;
    glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(static_cast<std::size_t>(length > 0 ? length : 0));
    GLsizei written = 0;
    glGetShaderInfoLog(id, length, &written, log.data());
    // GL counts the terminator in `length` but not in `written`: a 12-character log gives 13 and
    // 12.
    const std::size_t count = written > 0 ? static_cast<std::size_t>(written) : 0;
    return ShaderError{decode_utf8_lossy(std::string_view(log.data(), count))};
}

Result<Shader, ShaderError> Shader::from_file(const std::string& path, GLenum kind) {
    auto content = read_shader_file(path);
    if (!content) return std::move(content).error();
    return from_file_contents(content.value(), kind);
}

Result<Shader, ShaderError> Shader::from_file_contents(std::string_view bytes, GLenum kind, FailedObject failed) {
    if (auto error = check_shader_text(bytes)) return std::move(*error);
    return from_source(bytes, kind, failed);
}

} // namespace tovira
