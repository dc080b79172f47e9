// A GLSL compiler's or linker's log as one entry per error, with the file's own line
// and column where the log gives them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovira::live {

struct LogError {
    int line = 0;   // 0 where the log names none (a link error)
    int column = 0; // 0 where the log names none
    std::string message;
};

// Reads Mesa's forms "0:123(5): error: MESSAGE" and "0:123(5): preprocessor error: ...",
// and the form "ERROR: 0:123: MESSAGE" (other drivers). Warnings are left out. A log in no
// known form gives each non-empty line as an error without a place, so nothing is lost.
std::vector<LogError> parse_compiler_log(std::string_view log);

} // namespace tovira::live
