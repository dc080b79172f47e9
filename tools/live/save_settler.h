// When to read the shader files after a change, and whether what was read is news.
#pragma once

#include "shader_files.h"

#include <chrono>
#include <optional>

namespace tovira::live {

using WatchClock = std::chrono::steady_clock;

// Both files as read: each one's bytes (valid UTF-8), or why it could not be read.
using WatchResult = ShaderFiles;

bool same_files(const WatchResult& a, const WatchResult& b);

// Waits for a quiet after the last change, then wants one read, and passes on only what
// differs from the last report. The first read is always reported, and is due at once.
class SaveSettler {
  public:
    explicit SaveSettler(WatchClock::duration quiet) : quiet_(quiet) {}

    // A change seen at `now`: the read waits until `quiet` (plus `extra`) has passed
    // without another one. A later change never brings the read forward.
    void changed(WatchClock::time_point now, WatchClock::duration extra = {});
    bool due(WatchClock::time_point now) const { return read_at_ && now >= *read_at_; }
    // The files as read once due: a report if they differ from the last one.
    std::optional<WatchResult> offer(WatchResult files);

  private:
    WatchClock::duration quiet_;
    std::optional<WatchClock::time_point> read_at_ = WatchClock::time_point::min();
    std::optional<WatchResult> last_;
};

} // namespace tovira::live
