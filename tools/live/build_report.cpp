/*
 * Turns the outcome of a build attempt into text that points at the shader source. report_of()
 * picks the file from the failed stage, splits the log with parse_compiler_log() and pairs errors
 * with their source lines. summary_line() and error_lines() then only format that report, both
 * naming places through place_of().
 */
#include "live/build_report.h"

#include "live/compiler_log.h"

#include <cmath>
#include <string_view>

namespace tovira::live {
namespace {

// The line'th line of `text`, counted from 1, without its line end.
std::string source_line(std::string_view text, int line) {
    for (int i = 1; i < line; ++i) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return "";
        text.remove_prefix(end + 1);
    }
    std::string_view found = text.substr(0, text.find('\n'));
    if (found.ends_with('\r')) found.remove_suffix(1);
    return std::string(found);
}

std::string milliseconds_text(double ms) { return std::to_string(std::lround(ms)) + " ms"; }

} // namespace

std::string place_of(const ErrorEntry& entry) {
    std::string text = entry.file.empty() ? "link" : entry.file;
    // A column is added only after a line, since alone it would read as one: 12 and 5 give
    // "FILE:12:5", 0 and 5 just "FILE".
    if (entry.line > 0) text.append(":").append(std::to_string(entry.line));
    if (entry.line > 0 && entry.column > 0) text.append(":").append(std::to_string(entry.column));
    return text;
}

BuildReport report_of(const BuildAttempt& attempt, const ShaderPaths& paths) {
    BuildReport report{!attempt.failed_stage, attempt.milliseconds, {}};
    if (!attempt.failed_stage) return report;
    const BuildStage stage = *attempt.failed_stage;
    const bool vertex = stage == BuildStage::ReadVertex || stage == BuildStage::CompileVertex;
    // A link error belongs to neither file; the empty name makes place_of() print "link" and skips
    // the source line lookup below.
    const std::string file = stage == BuildStage::Link ? "" : vertex ? paths.vertex : paths.fragment;
    if (stage == BuildStage::ReadVertex || stage == BuildStage::ReadFragment) {
        // A read error is a single message with no source text to quote, so it bypasses the log
        // parser.
        report.errors.push_back({file, 0, 0, attempt.message, ""});
        return report;
    }
    const std::string& text = vertex ? attempt.vertex_text : attempt.fragment_text;
    for (LogError& error : parse_compiler_log(attempt.message)) {
        ErrorEntry entry{file, error.line, error.column, std::move(error.message), ""};
        if (!file.empty() && entry.line > 0) entry.source_line = source_line(text, entry.line);
        report.errors.push_back(std::move(entry));
    }
    // A failed build always says why, even with an empty log.
    if (report.errors.empty()) report.errors.push_back({file, 0, 0, "failed, and the log is empty", ""});
    return report;
}

std::string summary_line(const BuildReport& report, const ShaderPaths& paths) {
    if (report.ok) {
        return "built " + paths.vertex + " and " + paths.fragment + " in " + milliseconds_text(report.milliseconds);
    }
    // front() needs at least one error, which report_of() ensures for every report that is not ok.
    const ErrorEntry& first = report.errors.front();
    std::string line = "build failed after " + milliseconds_text(report.milliseconds) + ", the last good program " +
                       "keeps drawing: " + place_of(first) + ": " + first.message;
    if (report.errors.size() > 1) line += " (and " + std::to_string(report.errors.size() - 1) + " more)";
    return line;
}

std::string error_lines(const BuildReport& report) {
    std::string text;
    for (const ErrorEntry& entry : report.errors) text += place_of(entry) + ": error: " + entry.message + "\n";
    return text;
}

} // namespace tovira::live
