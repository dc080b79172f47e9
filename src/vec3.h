// A point or direction in world space: y is up, distances in world units.
#pragma once

namespace tovira {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const Vec3&, const Vec3&) = default;
};

} // namespace tovira
