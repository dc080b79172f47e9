/*
 * Times the reading of changed files and drops reads that bring nothing new. changed() sets the
 * time, due() tests it, and offer() clears it and compares.
 */
#include "save_settler.h"

namespace tovira::live {
namespace {

bool same_file(const Result<std::string, ShaderError>& a, const Result<std::string, ShaderError>& b) {
    if (a.ok() != b.ok()) return false;
    return a.ok() ? a.value() == b.value() : a.error().message == b.error().message;
}

} // namespace

bool same_files(const WatchResult& a, const WatchResult& b) {
    return same_file(a.vertex, b.vertex) && same_file(a.fragment, b.fragment);
}

void SaveSettler::changed(WatchClock::time_point now, WatchClock::duration extra) {
    const auto at = now + quiet_ + extra;
    // With a quiet of 100 ms, a change at 0 with 500 extra sets 600; one at 50 leaves it.
    if (!read_at_ || *read_at_ < at) read_at_ = at;
}

std::optional<WatchResult> SaveSettler::offer(WatchResult files) {
    read_at_.reset();
    if (last_ && same_files(*last_, files)) return std::nullopt;
    last_ = files;
    return files;
}

} // namespace tovira::live
