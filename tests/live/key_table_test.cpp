// The key table: what each press means, and that no two rows claim one key.
#include "live/key_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tovira::live {
namespace {

using A = TransportAction;

// The input lists key, state and shift, with shift false when left out. An empty command means the
// press does nothing.
struct PressCase {
    std::string name;
    KeyboardInput input;
    std::optional<KeyCommand> command;
};

// gtest finds this by argument type and prints a failing case by its name.
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class KeyPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyPresses, MeanTheirRow) { EXPECT_EQ(command_for(GetParam().input), GetParam().command); }

constexpr auto pressed = ElementState::Pressed;

// Shift picks another command for Right and P but changes nothing for Plus and Space. A listed key
// gives no command on release, and neither does a press without a virtual key.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyPresses,
    ::testing::ValuesIn(std::vector<PressCase>{
        {"Right", {VirtualKey::Right, pressed}, A::StepForward},
        {"ShiftRight", {VirtualKey::Right, pressed, true}, A::SecondForward},
        {"ShiftLeft", {VirtualKey::Left, pressed, true}, A::SecondBack},
        {"P", {VirtualKey::P, pressed}, PlayerKey::ExportFrame},
        {"ShiftP", {VirtualKey::P, pressed, true}, PlayerKey::ExportRange},
        {"ShiftedPlusIsStillPlus", {VirtualKey::Plus, pressed, true}, A::Faster},
        {"ShiftSpace", {VirtualKey::Space, pressed, true}, A::PlayPause},
        {"ShotKey", {VirtualKey::Digit3, pressed}, GoToShot{3}},
        {"RGoesToTheDemo", {VirtualKey::R, pressed}, PlayerKey::Processor},
        {"ReleaseDoesNothing", {VirtualKey::Right, ElementState::Released}, std::nullopt},
        {"UnlistedKey", {VirtualKey::B, pressed}, std::nullopt},
        {"NoVirtualKey", {std::nullopt, pressed}, std::nullopt},
    }),
    [](const auto& param_info) { return param_info.param.name; });

TEST(KeyTable, NoTwoRowsClaimOneKey) {
    const auto rows = key_table();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Starting at i + 1 compares each pair once and no row with itself.
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].key != rows[j].key) continue;
            // Rows may share a key only if one needs Shift and the other needs it up. Right and
            // Shift+Right are apart, but a row for Right with Shift::Either would answer both
            // presses and clash with each.
            const bool apart = rows[i].shift != Shift::Either && rows[j].shift != Shift::Either &&
                               rows[i].shift != rows[j].shift;
            EXPECT_TRUE(apart) << rows[i].name << " and " << rows[j].name;
        }
    }
}

TEST(KeyTable, TheListNamesEveryKeyInOneColumn) {
    const std::string text = key_list_text();
    // "Shift+Right" has 11 characters and two spaces after it, so the texts start 13 characters
    // past the indent; "Space" gets eight spaces. A longer key name would move the column and
    // change both strings.
    EXPECT_NE(text.find("  Shift+Right  one second on (pauses)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  Space        pause and play\n"), std::string::npos) << text;
}

} // namespace
} // namespace tovira::live
