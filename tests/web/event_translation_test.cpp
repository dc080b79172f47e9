// The page's keys, buttons and canvas sizes in the program's own terms.
#include "platform/web/event_translation.h"

#include <gtest/gtest.h>

namespace tovira {
namespace {

// An empty expected value means that the key cannot be told at all, which differs from
// VirtualKey::Other, a known key without a use here.
struct KeyCase {
    const char* key;
    std::optional<VirtualKey> expected;
};

// Letters match in both cases, so Shift or Caps Lock changes nothing. Names must match in full:
// "Esc" is Other, not Escape.
TEST(WebEventTranslation, KeysByTheirMeaning) {
    const KeyCase cases[] = {
        {" ", VirtualKey::Space},   {"b", VirtualKey::B},      {"B", VirtualKey::B},
        {"r", VirtualKey::R},       {"R", VirtualKey::R},      {"t", VirtualKey::T},
        {"T", VirtualKey::T},       {"Escape", VirtualKey::Escape}, {"Enter", VirtualKey::Other},
        {"x", VirtualKey::Other},   {"Esc", VirtualKey::Other}, {"Unidentified", std::nullopt},
        {"", std::nullopt},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(virtual_key(c.key), c.expected) << '"' << c.key << '"';
}

// Browsers number the middle button 1 and the right one 2.
TEST(WebEventTranslation, MouseButtonsByNumber) {
    EXPECT_EQ(mouse_button(0), MouseButton::Left);
    EXPECT_EQ(mouse_button(1), MouseButton::Middle);
    EXPECT_EQ(mouse_button(2), MouseButton::Right);
    EXPECT_EQ(mouse_button(3), MouseButton::Other);
}

struct SizeCase {
    double css_width, css_height, ratio;
    std::uint32_t width, height;
};

// Each side is multiplied by the ratio and rounded to the nearest whole pixel: 333.3 x 1.25 =
// 416.625 gives 417, and 187.5 x 1.25 = 234.375 gives 234. The half in 800.5 goes up to 801, and
// zero stays zero.
TEST(WebEventTranslation, DrawingBufferInDevicePixels) {
    const SizeCase cases[] = {
        {160, 90, 1.0, 160, 90},     {960, 540, 2.0, 1920, 1080}, {800.5, 450.25, 1.0, 801, 450},
        {1280, 720, 1.5, 1920, 1080}, {0, 0, 2.0, 0, 0},           {333.3, 187.5, 1.25, 417, 234},
    };
    for (const SizeCase& c : cases) {
        const Resized size = drawing_buffer_size(c.css_width, c.css_height, c.ratio);
        EXPECT_EQ(size.width, c.width) << c.css_width << " x " << c.ratio;
        EXPECT_EQ(size.height, c.height) << c.css_height << " x " << c.ratio;
    }
}

} // namespace
} // namespace tovira
