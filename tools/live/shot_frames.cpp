/*
 * Turns the shot spans into frame ranges that meet without gap or overlap, and finds the range
 * holding a frame.
 */
#include "live/shot_frames.h"

#include "shots.h"

namespace tovira::live {

std::vector<ShotFrames> shot_frames(int fps) {
    std::vector<ShotFrames> made;
    for (const ShotSpan& span : shot_spans()) {
        const std::int64_t first = first_frame_at(span.start, fps);
        // A shot's end is known only once the next one starts; the last shot keeps the final
        // frame.
        if (!made.empty()) made.back().last = first - 1;
        made.push_back(ShotFrames{span.shot, first, final_frame(fps)});
    }
    return made;
}

// The result refers into `shots`, which must outlive it and not be empty.
const ShotFrames& shot_holding(const std::vector<ShotFrames>& shots, std::int64_t frame) {
    for (const ShotFrames& shot : shots) {
        if (frame <= shot.last) return shot;
    }
    return shots.back();
}

} // namespace tovira::live
