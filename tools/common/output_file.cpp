#include "common/output_file.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#include <windows.h>
#endif

namespace tovira::tools {

std::string write_error_text(int error) {
    if (error == EPIPE) return "output closed";
#ifdef _WIN32
    // There a pipe without a reader fails with a system error that the C library calls EINVAL.
    const unsigned long system_error = _doserrno;
    if (system_error == ERROR_NO_DATA || system_error == ERROR_BROKEN_PIPE || system_error == ERROR_PIPE_NOT_CONNECTED) {
        return "output closed";
    }
#endif
    return std::strerror(error);
}

namespace {

#ifdef _WIN32
// Bytes as written, and no child process inherits the file.
constexpr int exclusive_write = O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT;
#else
constexpr int exclusive_write = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
#endif

// A name beside `path` that no other run uses, created empty: concurrent captures
// into one path each write their own file, and the last rename wins whole.
std::FILE* create_unique_beside(const std::string& path, std::string& temporary) {
    static thread_local std::mt19937_64 generator(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%012llx.partial",
                      static_cast<unsigned long long>(generator() & 0xffffffffffffULL));
        temporary = path + suffix;
        const int fd = ::open(temporary.c_str(), exclusive_write, 0666);
        if (fd >= 0) {
            if (std::FILE* stream = ::fdopen(fd, "wb")) return stream;
            ::close(fd);
            std::remove(temporary.c_str());
            return nullptr;
        }
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

// A pipe or device gets every write at once: bytes held back for a flush at exit would
// block it for ever on a reader that stalls.
void unbuffered(std::FILE* stream) { std::setvbuf(stream, nullptr, _IONBF, 0); }

} // namespace

Result<OutputFile, std::string> OutputFile::open(const std::string& path) {
    if (path == "-") {
#ifdef _WIN32
        // In text mode every line feed of the stream would become CR LF.
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        unbuffered(stdout);
        return OutputFile(stdout, path, "");
    }
    struct stat info {};
    const bool in_place = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    // Windows would say "Permission denied" here.
    if (in_place && S_ISDIR(info.st_mode)) return "cannot open " + path + ": " + std::strerror(EISDIR);
    std::string temporary;
    std::FILE* stream = in_place ? std::fopen(path.c_str(), "wb") : create_unique_beside(path, temporary);
    if (!stream) return "cannot open " + path + ": " + std::strerror(errno);
    if (in_place) unbuffered(stream);
    return OutputFile(stream, path, temporary);
}

OutputFile::OutputFile(std::FILE* stream, std::string path, std::string temporary)
    : stream_(stream), path_(std::move(path)), temporary_(std::move(temporary)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)), path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)), committed_(other.committed_) {}

OutputFile::~OutputFile() {
    if (!stream_) return;
    if (stream_ != stdout) std::fclose(stream_);
    if (!committed_ && !temporary_.empty()) std::remove(temporary_.c_str());
}

Status OutputFile::write(std::span<const std::uint8_t> bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        return "cannot write " + path_ + ": " + write_error_text(errno);
    }
    return Ok{};
}

Status OutputFile::write(const std::string& text) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Status OutputFile::commit() {
    // Errors that the buffer held back surface at the flush and the close.
    if (std::fflush(stream_) != 0) return "cannot write " + path_ + ": " + write_error_text(errno);
    if (stream_ != stdout) {
        const int closed = std::fclose(stream_);
        stream_ = nullptr;
        if (closed != 0) {
            const std::string error = "cannot write " + path_ + ": " + write_error_text(errno);
            if (!temporary_.empty()) std::remove(temporary_.c_str());
            return error;
        }
    }
    if (!temporary_.empty()) {
        // Unlike std::rename on Windows, this replaces a file already under the name.
        std::error_code renamed;
        std::filesystem::rename(temporary_, path_, renamed);
        if (renamed) {
            std::remove(temporary_.c_str());
            return "cannot rename into " + path_ + ": " + renamed.message();
        }
    }
    committed_ = true;
    return Ok{};
}

} // namespace tovira::tools
