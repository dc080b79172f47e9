// What the web backend's parts share: the page's canvas, and the events the page
// raised since the last animation frame.
#pragma once

#include "events.h"

#include <optional>

namespace tovira {

inline constexpr const char* canvas_selector = "#canvas";

void post_event(const Event& event);
// The oldest event not yet taken.
std::optional<Event> take_event();

// Sets the canvas's drawing buffer to the canvas's CSS size in device pixels;
// true when that changed its size.
bool fit_drawing_buffer();
// The drawing buffer's size now.
Resized drawing_buffer();

} // namespace tovira
