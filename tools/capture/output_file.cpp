/*
 * Writes output so that a regular file appears under its name only when complete. Bytes go to a
 * ".partial" file beside the target, and commit closes it and renames it into place; an object
 * destroyed without a commit removes it. Standard output and existing special files such as
 * devices or pipes are written directly, marked by an empty temporary name.
 */
#include "capture/output_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tovira::tools {

std::string write_error_text(int error) {
    if (error == EPIPE) return "output closed";
    return std::strerror(error);
}

Result<OutputFile, std::string> OutputFile::open(const std::string& path) {
    if (path == "-") return OutputFile(stdout, path, "");
    struct stat info {};
    // A path that does not exist fails the stat and so takes the partial-file route, as a regular
    // file does.
    const bool in_place = ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    const std::string target = in_place ? path : path + ".partial";
    std::FILE* stream = std::fopen(target.c_str(), "wb");
    if (!stream) return "cannot open " + path + ": " + std::strerror(errno);
    return OutputFile(stream, path, in_place ? "" : target);
}

OutputFile::OutputFile(std::FILE* stream, std::string path, std::string temporary)
    : stream_(stream), path_(std::move(path)), temporary_(std::move(temporary)) {}

// The source's stream becomes null, so its destructor neither closes the stream nor removes the
// partial file that now belongs here.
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

// Call once, after the last write. If the flush fails, the stream stays open and the destructor
// closes it and removes the partial file.
Status OutputFile::commit() {
    // Errors that the buffer held back surface at the flush and the close.
    if (std::fflush(stream_) != 0) return "cannot write " + path_ + ": " + write_error_text(errno);
    if (stream_ != stdout) {
        const int closed = std::fclose(stream_);
        // Cleared even when the close failed, as a stream may not be used after fclose. The
        // destructor then returns early, so the error paths below remove the partial file
        // themselves.
        stream_ = nullptr;
        if (closed != 0) {
            const std::string error = "cannot write " + path_ + ": " + write_error_text(errno);
            if (!temporary_.empty()) std::remove(temporary_.c_str());
            return error;
        }
    }
    if (!temporary_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const std::string error = "cannot rename into " + path_ + ": " + std::strerror(errno);
        std::remove(temporary_.c_str());
        return error;
    }
    committed_ = true;
    return Ok{};
}

} // namespace tovira::tools
