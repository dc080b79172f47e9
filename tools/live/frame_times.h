// The intervals between the player's frames: the last few, their median, for the HUD.
#pragma once

#include <array>
#include <cstddef>

namespace tovira::live {

class FrameTimes {
  public:
    static constexpr std::size_t kept = 120;

    void add(float milliseconds);
    float median() const; // 0 before the first
    // Oldest first, `count()` of them.
    const float* oldest_first();
    std::size_t count() const { return count_; }

  private:
    std::array<float, kept> ring_{};
    std::array<float, kept> ordered_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

} // namespace tovira::live
