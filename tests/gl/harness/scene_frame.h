// Draws whole frames of the real scene program, built from the embedded texts,
// into a float target. Stands in for the demo's own render in the GL tests.
#pragma once

#include "test_scene.h"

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

// Drawn as the demo draws a frame, at the frame's size, which is also iResolution.
Frame render_scene_frame(const SceneUniforms& uniforms, int width, int height);

} // namespace tovira::test
