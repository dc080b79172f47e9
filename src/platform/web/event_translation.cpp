/*
 * Turns the browser's key names, button numbers and canvas sizes into the program's types, keeping
 * no state.
 */
#include "platform/web/event_translation.h"

#include <cmath>

namespace tovira {

std::optional<VirtualKey> virtual_key(std::string_view key) {
    if (key.empty() || key == "Unidentified") return std::nullopt;
    if (key == " ") return VirtualKey::Space;
    // Shift or Caps Lock changes the name the browser gives, so both cases count.
    if (key == "b" || key == "B") return VirtualKey::B;
    if (key == "r" || key == "R") return VirtualKey::R;
    if (key == "t" || key == "T") return VirtualKey::T;
    if (key == "Escape") return VirtualKey::Escape;
    return VirtualKey::Other;
}

MouseButton mouse_button(int button) {
    switch (button) {
    case 0: return MouseButton::Left;
    case 1: return MouseButton::Middle;
    case 2: return MouseButton::Right;
    default: return MouseButton::Other;
    }
}

// Each side is rounded to the nearest pixel: 300.5 CSS pixels at a ratio of 1.5 make 450.75, hence
// 451.
Resized drawing_buffer_size(double css_width, double css_height, double device_pixel_ratio) {
    const auto pixels = [&](double css) {
        const double device = std::round(css * device_pixel_ratio);
        // Zero, negative and NaN sizes all become 0, as casting the latter two to unsigned would
        // be undefined.
        return device > 0.0 ? static_cast<std::uint32_t>(device) : 0u;
    };
    return Resized{pixels(css_width), pixels(css_height)};
}

} // namespace tovira
