/*
 * Rebuilds lines from chunks that may break anywhere, then sorts each whole line. add() gathers
 * text in unfinished_line_ until its newline arrives; take_line() then updates the frame count,
 * drops the line or keeps it in messages_.
 */
#include "live/capture_output.h"

#include <charconv>

namespace tovira::live {
namespace {

// "frame N/TOTAL": N, or -1 for any other line.
std::int64_t progress_count(std::string_view line) {
    constexpr std::string_view prefix = "frame ";
    if (!line.starts_with(prefix)) return -1;
    line.remove_prefix(prefix.size());
    std::int64_t done = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), done);
    // The slash must follow the first number directly and the second must reach the line's end:
    // "frame 12/300" gives 12, while "frame 12" and "frame 12/300 done" stay messages.
    if (error != std::errc{} || end == line.data() + line.size() || *end != '/') return -1;
    std::int64_t total = 0;
    const auto [total_end, total_error] = std::from_chars(end + 1, line.data() + line.size(), total);
    if (total_error != std::errc{} || total_end != line.data() + line.size()) return -1;
    return done;
}

} // namespace

void CaptureOutput::add(std::string_view chunk) {
    for (std::size_t newline; (newline = chunk.find('\n')) != std::string_view::npos;) {
        unfinished_line_.append(chunk.substr(0, newline));
        chunk.remove_prefix(newline + 1);
        take_line(unfinished_line_);
        unfinished_line_.clear();
    }
    // The rest waits for its newline, so "fra" followed by "me 3/9\n" still counts as frame 3.
    unfinished_line_.append(chunk);
}

void CaptureOutput::take_line(std::string_view line) {
    // Windows ends standard error's lines with CR LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (const std::int64_t count = progress_count(line); count >= 0) {
        frames_written_ = count;
        return;
    }
    if (line.starts_with("tovira-capture: seed ")) return;
    messages_.append(line);
    messages_ += '\n';
}

std::string CaptureOutput::messages_so_far() const {
    return unfinished_line_.empty() ? messages_ : messages_ + unfinished_line_ + "\n";
}

} // namespace tovira::live
