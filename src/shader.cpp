#include "shader.h"

#include "utf8.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tovira {
namespace {

ShaderError read_error(std::string_view reason) { return unreadable_shader_file(reason); }

std::string os_error(const std::error_code& code) {
    return code.message() + " (os error " + std::to_string(code.value()) + ")";
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Only a regular file is read: a device such as /dev/zero never ends, and a FIFO
// without a writer would block the reload forever.
std::optional<ShaderError> check_regular_file(const std::string& path) {
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    if (code) return read_error(os_error(code));
    if (std::filesystem::is_directory(status)) return read_error(os_error_text(EISDIR));
    if (!std::filesystem::is_regular_file(status)) return read_error("not a regular file");
    return std::nullopt;
}

} // namespace

ShaderError unreadable_shader_file(std::string_view reason) {
    return ShaderError{"failed to read shader source file: " + std::string(reason)};
}

std::string os_error_text(int code) { return os_error(std::error_code(code, std::generic_category())); }

Result<std::string, ShaderError> read_shader_file(const std::string& path) {
    if (auto error = check_regular_file(path)) return std::move(*error);
    errno = 0;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) return read_error(os_error_text(errno));
    std::string content;
    char chunk[8192];
    try {
        while (true) {
            const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
            content.append(chunk, n);
            if (n < sizeof chunk) break;
        }
    } catch (const std::bad_alloc&) {
        return read_error("the file is too large to hold in memory");
    } catch (const std::length_error&) {
        return read_error("the file is too large to hold in memory");
    }
    if (std::ferror(file.get())) return read_error(os_error_text(errno != 0 ? errno : EIO));
    return content;
}

std::string ShaderError::display() const { return "failed at shader: " + message; }

std::string ShaderError::debug() const { return "ShaderError(" + quoted_literal(message) + ")"; }

Result<Shader, ShaderError> Shader::from_source(std::string_view source, GLenum kind, FailedObject failed) {
    // GL reads the text up to a NUL, so one inside would silently cut it short.
    if (const auto nul = source.find('\0'); nul != std::string_view::npos) {
        return ShaderError{"shader source contains a NUL byte at offset " + std::to_string(nul)};
    }
    const GLuint id = glCreateShader(kind);
    const std::string terminated(source);
    const GLchar* text = terminated.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);

    GLint status = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return Shader(id);
    const Shader object_of_failure(failed == FailedObject::Deleted ? id : 0);

    GLint length = 0;
    glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(static_cast<std::size_t>(length > 0 ? length : 0));
    GLsizei written = 0;
    glGetShaderInfoLog(id, length, &written, log.data());
    const std::size_t count = written > 0 ? static_cast<std::size_t>(written) : 0;
    return ShaderError{decode_utf8_lossy(std::string_view(log.data(), count))};
}

Result<Shader, ShaderError> Shader::from_file(const std::string& path, GLenum kind) {
    auto content = read_shader_file(path);
    if (!content) return std::move(content).error();
    return from_file_contents(content.value(), kind);
}

Result<Shader, ShaderError> Shader::from_file_contents(std::string_view bytes, GLenum kind, FailedObject failed) {
    if (check_utf8(bytes)) return read_error("stream did not contain valid UTF-8");
    return from_source(bytes, kind, failed);
}

} // namespace tovira
