// Who moves the demo's clock in the player: the demo reads `source()`, which stands still
// within a frame and moves only in begin_frame(). The real-time clock with a pause is the
// first owner; a transport with exact frames can take its place.
#pragma once

#include "clock.h"
#include "events.h"

namespace tovira::live {

class PlayClock {
  public:
    virtual ~PlayClock() = default;
    virtual const ClockSource& source() const = 0;
    // Moves the clock to the time of the frame about to be drawn.
    virtual void begin_frame() = 0;
    // The keys this clock answers to; true when it took the key.
    virtual bool take_key(const KeyboardInput& input) = 0;
    virtual bool paused() const = 0;
};

// The system's real-time clock less the time spent paused. Space pauses and plays, on
// its press only; a pause holds through every rebuild.
class RealTimeClock final : public PlayClock {
  public:
    explicit RealTimeClock(const ClockSource& system = system_clock_);
    const ClockSource& source() const override { return shown_; }
    void begin_frame() override;
    bool take_key(const KeyboardInput& input) override;
    bool paused() const override { return paused_; }
    void set_paused(bool paused);

  private:
    static const SystemClock system_clock_;
    const ClockSource& system_;
    ManualClock shown_;
    bool paused_ = false;
    WallTime paused_at_;
    Duration paused_for_;
};

} // namespace tovira::live
