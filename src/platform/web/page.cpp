/*
 * Holds the page's events in a first-in, first-out queue and matches the canvas's drawing buffer
 * to its displayed size. Posting appends at the back and taking removes from the front, so events
 * come out in the order they went in.
 */
#include "platform/web/page.h"

#include "platform/web/event_translation.h"

#include <emscripten/html5.h>

#include <deque>
#include <utility>

namespace tovira {
namespace {

std::deque<Event>& queue() {
    static std::deque<Event> events;
    return events;
}

} // namespace

void post_event(const Event& event) { queue().push_back(event); }

std::optional<Event> take_event() {
    if (queue().empty()) return std::nullopt;
    Event event = std::move(queue().front());
    queue().pop_front();
    return event;
}

Resized drawing_buffer() {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(canvas_selector, &width, &height);
    // Clamped before the cast, since -1 would become 4294967295 as unsigned.
    return Resized{static_cast<std::uint32_t>(width > 0 ? width : 0), static_cast<std::uint32_t>(height > 0 ? height : 0)};
}

bool fit_drawing_buffer() {
    double css_width = 0.0;
    double css_height = 0.0;
    if (emscripten_get_element_css_size(canvas_selector, &css_width, &css_height) != EMSCRIPTEN_RESULT_SUCCESS) {
        return false;
    }
    const Resized wanted = drawing_buffer_size(css_width, css_height, emscripten_get_device_pixel_ratio());
    const Resized now = drawing_buffer();
    // Setting a canvas's size clears its contents even when the size is unchanged, so an equal
    // size is left alone.
    if (now.width == wanted.width && now.height == wanted.height) return false;
    emscripten_set_canvas_element_size(canvas_selector, static_cast<int>(wanted.width),
                                       static_cast<int>(wanted.height));
    return true;
}

} // namespace tovira
