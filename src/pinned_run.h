// A live run pinned to tovira-capture's frames, for comparing the two: loaves from a
// fixed seed, and a clock that reads frame i's time while frame i is drawn. It moves
// on one frame as each frame is presented and stands still at the last frame, whose
// picture then stays (an update at an unchanged time changes nothing).
#pragma once

#include "clock.h"
#include "surface.h"

#include <cstdint>
#include <memory>

namespace tovira {

struct PinnedRun {
    std::uint64_t seed = 1;
    int fps = 60;
    std::int64_t last_frame = 0;
};

class FrameClock final : public ClockSource {
  public:
    FrameClock(WallTime start, const PinnedRun& run) : start_(start), fps_(run.fps), last_frame_(run.last_frame) {}
    WallTime now() const override { return frame_time(start_, frame_, fps_); }
    void next_frame() {
        if (frame_ < last_frame_) ++frame_;
    }

  private:
    WallTime start_;
    int fps_;
    std::int64_t last_frame_;
    std::int64_t frame_ = 0;
};

// Presents through the window, then moves the clock to the next frame.
class FrameSteppingSurface final : public Surface {
  public:
    FrameSteppingSurface(std::unique_ptr<Surface> window, FrameClock& clock)
        : window_(std::move(window)), clock_(&clock) {}
    std::optional<PlatformError> present() override {
        auto error = window_->present();
        clock_->next_frame();
        return error;
    }

  private:
    std::unique_ptr<Surface> window_;
    FrameClock* clock_;
};

} // namespace tovira
