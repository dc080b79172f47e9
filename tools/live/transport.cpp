/*
 * Maps real time to an exact frame. show() sets an anchor, a frame and the moment it was shown,
 * and begin_frame() works out the present frame from that anchor and the time since, not by adding
 * up steps, so rounding never accumulates. A change of speed, pause or loop therefore first
 * catches up through begin_frame() and then anchors anew through show(); otherwise time already
 * played would count under the new settings.
 */
#include "live/transport.h"

#include <algorithm>
#include <cmath>

namespace tovira::live {
namespace {

// `value` modulo `length`, in 0 .. length - 1 for negative values too.
std::int64_t wrapped(std::int64_t value, std::int64_t length) { return ((value % length) + length) % length; }

} // namespace

Transport::Transport(int fps, std::uint64_t seed, const ClockSource& real_time)
    : real_time_(real_time), frames_(fps, seed), shots_(shot_frames(fps)) {
    // Sets shown_, so demo() has a frame to return before the first begin_frame().
    show(0);
}

double Transport::speed() const { return std::ldexp(1.0, speed_step_); }

void Transport::show(std::int64_t frame) {
    present_ = std::clamp<std::int64_t>(frame, 0, last_frame());
    shown_ = &frames_.at(present_);
    anchor_frame_ = present_;
    anchor_time_ = real_time_.now();
}

// Whole frames in `span`, rounded down, in integers throughout. The speed is a shift on one side
// of the fraction: at 60 fps and step -2, one second gives 60 / 4 = 15 frames.
std::int64_t Transport::frames_in(Duration span) const {
    const auto ticks = static_cast<std::int64_t>(span.seconds) * ticks_per_second +
                       static_cast<std::int64_t>(span.nanoseconds / 100);
    std::int64_t numerator = ticks * fps();
    std::int64_t denominator = ticks_per_second;
    if (speed_step_ >= 0) {
        numerator <<= speed_step_;
    } else {
        denominator <<= -speed_step_;
    }
    return numerator / denominator;
}

LoopRange Transport::played_range() const { return loop_.value_or(LoopRange{0, last_frame()}); }

// Past the range's last frame playback starts the range over; from beyond a loop it
// first plays to the demo's end.
std::int64_t Transport::playing_frame() const {
    const std::int64_t unwrapped = anchor_frame_ + frames_in(elapsed(anchor_time_, real_time_.now()));
    const LoopRange range = played_range();
    const std::int64_t limit = anchor_frame_ <= range.last ? range.last : last_frame();
    if (unwrapped <= limit) return unwrapped;
    // The frame after `limit` is the range's first: with a loop of 100 to 199, frame 200 becomes
    // 100, and 305 becomes 100 + 105 % 100 = 105.
    return range.first + (unwrapped - limit - 1) % (range.last - range.first + 1);
}

void Transport::begin_frame() {
    if (paused_) return;
    const std::int64_t frame = playing_frame();
    if (frame == present_) return;
    // The anchor stays where it is: moving it here would drop the part of a frame already elapsed.
    present_ = frame;
    shown_ = &frames_.at(frame);
}

void Transport::seek(std::int64_t frame) {
    begin_frame();
    show(frame);
}

void Transport::go_to_shot(int shot) {
    for (const ShotFrames& frames : shots_) {
        if (frames.shot == shot) seek(frames.first);
    }
}

// Inside a loop a step wraps around it; elsewhere it stops at the demo's ends.
void Transport::step_by(std::int64_t frames) {
    begin_frame();
    paused_ = true;
    if (loop_ && present_ >= loop_->first && present_ <= loop_->last) {
        const std::int64_t length = loop_->last - loop_->first + 1;
        // In a loop of 10 to 19, one step back from 10 gives 10 + wrapped(-1, 10) = 19.
        show(loop_->first + wrapped(present_ - loop_->first + frames, length));
    } else {
        show(present_ + frames);
    }
}

void Transport::set_loop_start() {
    if (loop_ && present_ <= loop_->last) {
        loop_->first = present_;
    } else {
        // A start past the old end would turn the range over, so a new loop runs to the demo's
        // end. set_loop_end() mirrors this, which keeps first <= last and the modulo in
        // playing_frame() above zero.
        loop_ = LoopRange{present_, last_frame()};
    }
}

void Transport::set_loop_end() {
    if (loop_ && present_ >= loop_->first) {
        loop_->last = present_;
    } else {
        loop_ = LoopRange{0, present_};
    }
}

void Transport::toggle_shot_loop() {
    if (loop_) {
        loop_.reset();
        return;
    }
    const ShotFrames& shot = present_shot();
    loop_ = LoopRange{shot.first, shot.last};
}

void Transport::act(TransportAction action) {
    begin_frame();
    const int shot = present_shot().shot;
    // Cases that return have anchored already, through seek() or step_by(); those that break rely
    // on the show() at the end.
    switch (action) {
    case TransportAction::PlayPause: paused_ = !paused_; break;
    case TransportAction::StepForward: step_by(1); return;
    case TransportAction::StepBack: step_by(-1); return;
    case TransportAction::SecondForward: step_by(fps()); return;
    case TransportAction::SecondBack: step_by(-fps()); return;
    // From the first shot this goes to that shot's own start.
    case TransportAction::PreviousShot: go_to_shot(std::max(shot - 1, shots_.front().shot)); return;
    case TransportAction::NextShot:
        if (shot == shots_.back().shot) {
            seek(last_frame());
        } else {
            go_to_shot(shot + 1);
        }
        return;
    case TransportAction::Home: seek(0); return;
    case TransportAction::LoopShot: toggle_shot_loop(); break;
    case TransportAction::LoopStart: set_loop_start(); break;
    case TransportAction::LoopEnd: set_loop_end(); break;
    case TransportAction::Slower: speed_step_ = std::max(speed_step_ - 1, slowest_speed_step); break;
    case TransportAction::Faster: speed_step_ = std::min(speed_step_ + 1, fastest_speed_step); break;
    }
    // Real time starts over from the present frame, so no change makes it jump.
    show(present_);
}

} // namespace tovira::live
