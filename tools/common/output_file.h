// A file written so that it never looks complete before it is: a regular file is
// written beside its name, under a name of its own, and renamed into place at the end;
// a device or pipe (standard output, /dev/null) is written directly.
#pragma once

#include "common/status.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace tovira::tools {

class OutputFile {
  public:
    // "-" is standard output.
    static Result<OutputFile, std::string> open(const std::string& path);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile(); // without a successful commit, removes what it wrote

    Status write(std::span<const std::uint8_t> bytes);
    Status write(const std::string& text);
    Status commit();

  private:
    OutputFile(std::FILE* stream, std::string path, std::string temporary);
    std::FILE* stream_;
    std::string path_;
    std::string temporary_; // empty when writing in place
    bool committed_ = false;
};

// The system's text for errno, e.g. "No space left on device"; "output closed" for a
// reader that went away (on Windows told by the C library's last system error).
std::string write_error_text(int error);

} // namespace tovira::tools
