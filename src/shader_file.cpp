/*
 * Reads a shader file into memory and words whatever goes wrong as a ShaderError.
 * read_shader_file() first checks what kind of file the path names, then reads it in chunks
 * without judging the bytes. check_shader_text() does that separately, so bytes obtained some
 * other way can be tested too, and read_shader_text() joins the two.
 */
#include "shader_file.h"

#include "utf8.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace tovira {
namespace {

ShaderError read_error(std::string_view reason) { return unreadable_shader_file(reason); }

std::string os_error(const std::error_code& code) {
    return code.message() + " (os error " + std::to_string(code.value()) + ")";
}

// unique_ptr calls this for a non-null pointer only, so a failed fopen never reaches fclose.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Only a regular file is read: a device such as /dev/zero never ends, and a FIFO
// without a writer would block the reload forever.
std::optional<ShaderError> check_regular_file(const std::string& path) {
    // Passing an error code makes status() report a failure here instead of throwing.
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
    // fread need not set errno when it fails; starting from 0 lets the ferror check below tell
    // that case and fall back on EIO.
    errno = 0;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) return read_error(os_error_text(errno));
    std::string content;
    char chunk[8192];
    try {
        while (true) {
            const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
            content.append(chunk, n);
            // A short read means the end or an error. A 20000-byte file arrives as 8192, 8192 and
            // 3616; one of exactly 16384 takes a third read that returns 0.
            if (n < sizeof chunk) break;
        }
    } catch (const std::bad_alloc&) {
        return read_error("the file is too large to hold in memory");
    } catch (const std::length_error&) {
        return read_error("the file is too large to hold in memory");
    }
    // Without this check, a read that broke off midway would pass for a complete, shorter file.
    if (std::ferror(file.get())) return read_error(os_error_text(errno != 0 ? errno : EIO));
    return content;
}

std::optional<ShaderError> check_shader_text(std::string_view bytes) {
    // check_utf8() returns the first fault, so a result that is set means bad text.
    if (check_utf8(bytes)) return read_error("stream did not contain valid UTF-8");
    return std::nullopt;
}

Result<std::string, ShaderError> read_shader_text(const std::string& path) {
    auto content = read_shader_file(path);
    if (content) {
        if (auto error = check_shader_text(content.value())) return std::move(*error);
    }
    return content;
}

} // namespace tovira
