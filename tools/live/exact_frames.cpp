/*
 * Reaches a requested frame by running fixed steps. The clock, demo_ and frame_ describe the same
 * moment and have to move together.
 */
#include "live/exact_frames.h"

#include "common/exact_steps.h"
#include "random.h"
#include "shots.h"

#include <algorithm>

namespace tovira::live {
namespace {

std::vector<Loaf> placed_from(std::uint64_t seed) {
    RandomGenerator generator = seeded_generator(seed);
    return place_loaves(generator);
}

} // namespace

ExactFrames::ExactFrames(int fps, std::uint64_t seed)
    : fps_(fps), last_frame_(final_frame(fps)), placed_(placed_from(seed)), clock_(tools::capture_epoch),
      demo_(clock_, placed_) {}

void ExactFrames::replay_from_start() {
    clock_.set(tools::capture_epoch);
    demo_ = Demo(clock_, placed_);
    frame_ = -1;
}

const Demo& ExactFrames::at(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, last_frame_);
    // From frame 10, asking for 12 runs two updates; asking for 4 starts over and runs five,
    // frames 0 to 4.
    if (frame < frame_) replay_from_start();
    while (frame_ < frame) {
        ++frame_;
        tools::run_exact_frame(clock_, demo_, frame_, fps_);
        ++updates_run_;
    }
    return demo_;
}

} // namespace tovira::live
