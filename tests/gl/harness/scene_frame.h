// Draws whole frames of the real scene program, built from the embedded texts,
// into a float target. Stands in for the demo's own render in the GL tests.
#pragma once

#include "scene_uniforms.h"

#include <cstddef>
#include <vector>

namespace tovira::test {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // bottom row first, unclamped

    const float* pixel(int x, int y) const {
        return &rgba[4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x))];
    }
};

// `uniforms.resolution` is replaced by the frame's size, as the viewport is.
Frame render_scene_frame(SceneUniforms uniforms, int width, int height);

} // namespace tovira::test
