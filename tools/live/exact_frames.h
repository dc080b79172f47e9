// The demo's state at any frame, exactly as the capture has it: the fixed steps replayed
// from frame 0. The frame last reached is kept, so a seek forward steps on from it and
// only a seek backward replays.
#pragma once

#include "clock.h"
#include "demo.h"
#include "loaf.h"

#include <cstdint>
#include <vector>

namespace tovira::live {

class ExactFrames {
  public:
    // The loaves are placed from `seed` as the capture places them.
    ExactFrames(int fps, std::uint64_t seed);
    // The demo reads this object's clock by its address.
    ExactFrames(const ExactFrames&) = delete;
    ExactFrames& operator=(const ExactFrames&) = delete;

    // The state after frame `frame`'s update, 0 to last_frame().
    const Demo& at(std::int64_t frame);

    // The clock the demos it gives read: at the time of the frame last reached.
    const ClockSource& clock() const { return clock_; }
    int fps() const { return fps_; }
    // The frame at which the sequence ends, the last one a capture shows.
    std::int64_t last_frame() const { return last_frame_; }
    // How many updates have run in all, replays included.
    std::int64_t updates_run() const { return updates_run_; }

  private:
    void replay_from_start();

    int fps_;
    std::int64_t last_frame_;
    std::vector<Loaf> placed_;
    ManualClock clock_;
    Demo demo_;
    std::int64_t frame_ = -1; // the frame `demo_` holds; -1 before the first update
    std::int64_t updates_run_ = 0;
};

} // namespace tovira::live
