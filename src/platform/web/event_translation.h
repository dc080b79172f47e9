// The page's input in the program's own types: pure functions, testable natively.
#pragma once

#include "events.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovira {

// From KeyboardEvent.key, the key's meaning: empty for "Unidentified" or no key.
std::optional<VirtualKey> virtual_key(std::string_view key);

// From MouseEvent.button.
MouseButton mouse_button(int button);

// The drawing buffer for a canvas of `css_width` x `css_height` CSS pixels: device
// pixels, as the desktop's drawable is in physical pixels.
Resized drawing_buffer_size(double css_width, double css_height, double device_pixel_ratio);

} // namespace tovira
