/*
 * Turns a growing count of finished frames into progress text on stderr. update() keeps the count
 * and the timing baseline and prints, while finish() only ends the line that update() keeps
 * rewriting.
 */
#include "capture/progress.h"

#include <cstdio>

namespace tovira::tools {

ProgressReport::ProgressReport(std::int64_t total, Style style) : total_(total), style_(style) {}

void ProgressReport::update(std::int64_t done) {
    if (done == done_) return;
    const Clock::time_point now = Clock::now();
    // The first count seen is only the baseline, so a speed needs a second one: 1 done at 0 s and
    // 11 at 5 s give 10 / 5 = 2 fps.
    if (done_ == 0) {
        first_done_ = done;
        first_ = now;
    }
    done_ = done;
    if (style_ == Style::Lines) {
        std::fprintf(stderr, "frame %lld/%lld\n", static_cast<long long>(done_), static_cast<long long>(total_));
        std::fflush(stderr);
    }
    if (style_ != Style::Line) return;
    const double seconds = std::chrono::duration<double>(now - first_).count();
    const double rate = seconds > 0 ? static_cast<double>(done_ - first_done_) / seconds : 0.0;
    if (rate > 0) {
        // Rounds to the nearest second: 90 frames left at 4 fps is 22.5 s, shown as 0:00:23.
        const long left = static_cast<long>(static_cast<double>(total_ - done_) / rate + 0.5);
        std::fprintf(stderr, "\rframe %lld/%lld  %.2f fps  %ld:%02ld:%02ld left ", static_cast<long long>(done_),
                     static_cast<long long>(total_), rate, left / 3600, left / 60 % 60, left % 60);
    } else {
        std::fprintf(stderr, "\rframe %lld/%lld ", static_cast<long long>(done_), static_cast<long long>(total_));
    }
}

void ProgressReport::finish() {
    if (style_ == Style::Line && done_ > 0) std::fputc('\n', stderr);
}

} // namespace tovira::tools
