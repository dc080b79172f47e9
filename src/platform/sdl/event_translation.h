// SDL's events in the program's own types: a pure function, testable without a window.
#pragma once

#include "events.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace tovira {

struct DrawableSize {
    std::uint32_t width;
    std::uint32_t height;
};

// `drawable` is the size of the window the event belongs to, used for size changes
// (SDL reports those in window units).
Event translate_event(const SDL_Event& event, std::optional<DrawableSize> drawable);

} // namespace tovira
