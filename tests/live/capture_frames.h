// The offline demo's state at every frame of a run, taken once per fps and seed, as
// bits: what the transport's frames are checked against.
#pragma once

#include "demo.h"

#include <cstdint>
#include <vector>

namespace tovira::test {

// The uniforms a frame draws with, and what later frames depend on besides: each loaf's
// velocity, the shot counter and the end flag.
using FrameBits = std::vector<std::uint32_t>;

FrameBits frame_bits(const Demo& demo);

// Frame i of the capture at `fps` with loaves from `seed`, for every frame of the demo.
const std::vector<FrameBits>& capture_frames(int fps, std::uint64_t seed);

} // namespace tovira::test
