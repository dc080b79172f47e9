/*
 * Keeps the latest 120 frame intervals in a ring and derives their median and an oldest-first
 * copy.
 */
#include "live/frame_times.h"

#include <algorithm>

namespace tovira::live {

void FrameTimes::add(float milliseconds) {
    ring_[next_] = milliseconds;
    next_ = (next_ + 1) % kept;
    count_ = std::min(count_ + 1, kept);
}

float FrameTimes::median() const {
    if (count_ == 0) return 0.0f;
    // A copy, as nth_element reorders what it is given.
    std::array<float, kept> sorted = ring_;
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(count_);
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(count_ / 2);
    std::nth_element(sorted.begin(), middle, end);
    return *middle;
}

const float* FrameTimes::oldest_first() {
    // Once the ring is full, next_ is the slot overwritten next and so the oldest.
    const std::size_t first = count_ < kept ? 0 : next_;
    for (std::size_t i = 0; i < count_; ++i) ordered_[i] = ring_[(first + i) % kept];
    return ordered_.data();
}

} // namespace tovira::live
