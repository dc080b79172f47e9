#include "capture/progress.h"

#include <cstdio>

namespace tovira::tools {

ProgressReport::ProgressReport(std::int64_t total, bool shown) : total_(total), shown_(shown) {}

void ProgressReport::frame_done() {
    ++done_;
    if (!shown_) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0.0;
    const long left = rate > 0 ? static_cast<long>(static_cast<double>(total_ - done_) / rate + 0.5) : 0;
    std::fprintf(stderr, "\rframe %lld/%lld  %.2f fps  %ld:%02ld left ", static_cast<long long>(done_),
                 static_cast<long long>(total_), rate, left / 60, left % 60);
}

void ProgressReport::finish() {
    if (shown_ && done_ > 0) std::fputc('\n', stderr);
}

} // namespace tovira::tools
