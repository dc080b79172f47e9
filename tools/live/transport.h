// The player's clock: which exact frame is shown, paused or playing at a speed, a loop,
// steps and jumps. Every frame shown is the capture's frame of that index; while it
// plays, the frame follows the real-time clock at the chosen speed from the moment of
// the last seek, step or change. Nothing here touches GL, so a rebuild of the program
// cannot move it.
#pragma once

#include "clock.h"
#include "demo.h"
#include "live/exact_frames.h"
#include "live/shot_frames.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tovira::live {

enum class TransportAction {
    PlayPause,
    StepForward, // one frame, pausing
    StepBack,
    SecondForward, // one second, pausing
    SecondBack,
    PreviousShot, // the start of the shot before the present one
    NextShot,     // the start of the next shot; from the last one, its final frame
    Home,
    LoopShot, // loops the present shot, or ends the loop there is
    LoopStart, // the loop's first frame at the present frame
    LoopEnd,   // the loop's last frame at the present frame
    Slower,    // half the speed, down to a quarter
    Faster,    // twice the speed, up to four times
};

struct LoopRange {
    std::int64_t first;
    std::int64_t last; // shown, then the loop starts over
    friend bool operator==(const LoopRange&, const LoopRange&) = default;
};

inline constexpr int slowest_speed_step = -2; // 0.25x
inline constexpr int fastest_speed_step = 2;  // 4x

class Transport {
  public:
    // Starts playing at frame 0. `real_time` must outlive the transport.
    Transport(int fps, std::uint64_t seed, const ClockSource& real_time);

    void act(TransportAction action);
    void go_to_shot(int shot); // 1 to 6: that shot's first frame
    // Shows `frame` (clamped to the demo), keeping paused or playing.
    void seek(std::int64_t frame);
    // While playing, moves to the frame for this moment; called as a frame begins.
    void begin_frame();

    std::int64_t frame() const { return present_; }
    // The demo's state at frame(), bit for bit the capture's.
    const Demo& demo() const { return *shown_; }
    bool paused() const { return paused_; }
    int speed_step() const { return speed_step_; } // the speed is 2 to this power
    double speed() const;
    const std::optional<LoopRange>& loop() const { return loop_; }
    int fps() const { return frames_.fps(); }
    std::int64_t last_frame() const { return frames_.last_frame(); }
    const std::vector<ShotFrames>& shots() const { return shots_; }
    const ShotFrames& present_shot() const { return shot_holding(shots_, present_); }
    const ExactFrames& exact_frames() const { return frames_; }

  private:
    std::int64_t playing_frame() const;
    std::int64_t frames_in(Duration span) const;
    // Shows `frame` and starts real time over from it.
    void show(std::int64_t frame);
    void step_by(std::int64_t frames);
    void set_loop_start();
    void set_loop_end();
    void toggle_shot_loop();
    LoopRange played_range() const;

    const ClockSource& real_time_;
    ExactFrames frames_;
    std::vector<ShotFrames> shots_;
    std::int64_t present_ = 0;
    const Demo* shown_ = nullptr;
    bool paused_ = false;
    int speed_step_ = 0;
    std::optional<LoopRange> loop_;
    std::int64_t anchor_frame_ = 0;
    WallTime anchor_time_;
};

} // namespace tovira::live
