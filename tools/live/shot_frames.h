// Where the shots fall in frames at a frame rate: what the transport jumps to and the
// scrub bar marks.
#pragma once

#include <cstdint>
#include <vector>

namespace tovira::live {

struct ShotFrames {
    int shot;            // 1 to 6
    std::int64_t first;  // the capture's first frame at or after the shot's start
    std::int64_t last;   // the frame before the next shot's first; the final frame for the last
};

std::vector<ShotFrames> shot_frames(int fps);

// The shot whose frames hold `frame`; the first before it, the last after it.
const ShotFrames& shot_holding(const std::vector<ShotFrames>& shots, std::int64_t frame);

} // namespace tovira::live
