// One build attempt as the maker sees it: what was built and how long it took, or each
// error with its file, line, column and source line; and the lines it prints.
#pragma once

#include "live/shader_paths.h"

#include <optional>
#include <string>
#include <vector>

namespace tovira::live {

enum class BuildStage { ReadVertex, CompileVertex, ReadFragment, CompileFragment, Link };

// What the builder saw: the stage that failed and its message, or none.
struct BuildAttempt {
    std::optional<BuildStage> failed_stage;
    std::string message; // a read error, a compile log or a link log
    double milliseconds = 0.0;
    std::string vertex_text;
    std::string fragment_text;
};

struct ErrorEntry {
    std::string file;     // empty for a link error
    int line = 0;         // 0 where the log gives none
    int column = 0;
    std::string message;
    std::string source_line; // the file's line, where there is one
};

struct BuildReport {
    bool ok = false;
    double milliseconds = 0.0;
    std::vector<ErrorEntry> errors;
};

BuildReport report_of(const BuildAttempt& attempt, const ShaderPaths& paths);

// FILE:LINE:COLUMN, as far as the entry knows them ("link" for a link error).
std::string place_of(const ErrorEntry& entry);
// The one line on standard output for every attempt.
std::string summary_line(const BuildReport& report, const ShaderPaths& paths);
// "FILE:LINE:COLUMN: error: MESSAGE" for each error, one a line.
std::string error_lines(const BuildReport& report);

} // namespace tovira::live
