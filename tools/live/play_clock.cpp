/*
 * Shows the demo the system's time less its finished pauses. set_paused() keeps their sum, and
 * begin_frame() copies the result into shown_, which stands still in between.
 */
#include "live/play_clock.h"

namespace tovira::live {

const SystemClock RealTimeClock::system_clock_;

RealTimeClock::RealTimeClock(const ClockSource& system) : system_(system), shown_(system.now()) {}

void RealTimeClock::begin_frame() {
    if (!paused_) shown_.set(system_.now() - paused_for_);
}

void RealTimeClock::set_paused(bool paused) {
    if (paused == paused_) return;
    const WallTime now = system_.now();
    if (paused) {
        paused_at_ = now;
    } else {
        // Paused at 10 s and resumed at 14 s, this adds 4 s.
        paused_for_ = paused_for_ + elapsed(paused_at_, now);
    }
    paused_ = paused;
}

bool RealTimeClock::take_key(const KeyboardInput& input) {
    if (input.key != VirtualKey::Space) return false;
    if (input.state == ElementState::Pressed) set_paused(!paused_);
    return true;
}

} // namespace tovira::live
