// What the scene shader is given, as plain values: no GL here. The GPU layer sets them
// (scene_render.h).
#pragma once

#include "loaf.h"
#include "vec3.h"

namespace tovira {

// Set before every draw, in this order: iTime, iCamera, iTarget, iTovira.
struct SceneUniforms {
    float time = 0.0f; // seconds since the demo began
    Vec3 camera;
    Vec3 target;
    PackedLoaves loaves{};
};

// iResolution, the drawing surface in pixels: set when a program is built and when the
// size changes, not every frame.
struct Resolution {
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

} // namespace tovira
