/*
 * Runs the offline demo once for each fps and seed and keeps every frame's state as 32-bit words.
 * Each state is flattened in one fixed order, so two of them can be compared word by word. Later
 * calls with the same pair share the stored run.
 */
#include "capture_frames.h"

#include "common/offline_demo.h"
#include "shots.h"

#include <bit>
#include <map>
#include <utility>

namespace tovira::test {
namespace {

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ here.
void add(FrameBits& bits, float value) { bits.push_back(std::bit_cast<std::uint32_t>(value)); }

void add(FrameBits& bits, Vec3 value) {
    add(bits, value.x);
    add(bits, value.y);
    add(bits, value.z);
}

} // namespace

FrameBits frame_bits(const Demo& demo) {
    const SceneUniforms uniforms = demo.uniforms();
    FrameBits bits;
    add(bits, uniforms.time);
    add(bits, uniforms.camera);
    add(bits, uniforms.target);
    for (const float value : uniforms.loaves) add(bits, value);
    // What the next frames depend on besides: the loaves' velocities and the shot.
    for (const Loaf& loaf : demo.loaves) add(bits, loaf.velocity);
    bits.push_back(demo.shot_counter);
    bits.push_back(demo.finished ? 1u : 0u);
    return bits;
}

const std::vector<FrameBits>& capture_frames(int fps, std::uint64_t seed) {
    static std::map<std::pair<int, std::uint64_t>, std::vector<FrameBits>> taken;
    // A map's entries do not move on later insertions, so references returned earlier stay valid.
    auto [place, fresh] = taken.try_emplace({fps, seed});
    if (fresh) {
        tools::OfflineDemo offline(1, 1, fps, seed);
        // The final frame is included, and entry 0 is the state after the first step.
        for (std::int64_t frame = 0; frame <= final_frame(fps); ++frame) {
            offline.step();
            place->second.push_back(frame_bits(offline.demo()));
        }
    }
    return place->second;
}

} // namespace tovira::test
