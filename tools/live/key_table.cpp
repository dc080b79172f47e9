/*
 * Holds the player's key bindings in one table that serves both the lookup and the printed list,
 * so a changed row shows in both. command_for() turns a key press into the command of the first
 * row that fits its key and shift state. key_list_text() lays out the same rows in the table's
 * order.
 */
#include "live/key_table.h"

#include <algorithm>
#include <array>

namespace tovira::live {
namespace {

using A = TransportAction;
using K = VirtualKey;

// The count is part of the type, so a new row needs it raised. The first fitting row wins: a key
// with two commands needs one row for Shift::Up and one for Shift::Down, as Right, Left and P
// have, since an Either row placed earlier would hide the later one.
const std::array<KeyRow, 27> rows{{
    {K::Space, Shift::Either, A::PlayPause, "Space", "pause and play"},
    {K::Right, Shift::Up, A::StepForward, "Right", "one frame on (pauses)"},
    {K::Left, Shift::Up, A::StepBack, "Left", "one frame back (pauses)"},
    {K::Right, Shift::Down, A::SecondForward, "Shift+Right", "one second on (pauses)"},
    {K::Left, Shift::Down, A::SecondBack, "Shift+Left", "one second back (pauses)"},
    {K::PageUp, Shift::Either, A::PreviousShot, "PageUp", "the start of the previous shot"},
    {K::PageDown, Shift::Either, A::NextShot, "PageDown", "the start of the next shot"},
    {K::Digit1, Shift::Either, GoToShot{1}, "1", "the start of shot 1"},
    {K::Digit2, Shift::Either, GoToShot{2}, "2", "the start of shot 2"},
    {K::Digit3, Shift::Either, GoToShot{3}, "3", "the start of shot 3"},
    {K::Digit4, Shift::Either, GoToShot{4}, "4", "the start of shot 4"},
    {K::Digit5, Shift::Either, GoToShot{5}, "5", "the start of shot 5"},
    {K::Digit6, Shift::Either, GoToShot{6}, "6", "the start of shot 6"},
    {K::Home, Shift::Either, A::Home, "Home", "the start of the demo"},
    {K::L, Shift::Either, A::LoopShot, "L", "loop the present shot, or end the loop"},
    {K::LeftBracket, Shift::Either, A::LoopStart, "[", "the loop starts at the present frame"},
    {K::RightBracket, Shift::Either, A::LoopEnd, "]", "the loop ends at the present frame"},
    {K::Minus, Shift::Either, A::Slower, "minus", "half the speed (down to 0.25x)"},
    {K::Plus, Shift::Either, A::Faster, "plus", "twice the speed (up to 4x)"},
    {K::F2, Shift::Either, PlayerKey::CycleScale, "F2", "draw at 1, 1/2 or 1/4 of the window's size"},
    {K::P, Shift::Up, PlayerKey::ExportFrame, "P", "export the present frame as a PNG into captures/"},
    {K::P, Shift::Down, PlayerKey::ExportRange, "Shift+P", "export the loop (or the shot) into captures/"},
    {K::H, Shift::Either, PlayerKey::KeyList, "H", "show or hide this list of keys"},
    {K::F1, Shift::Either, PlayerKey::Hud, "F1", "show or hide the HUD"},
    {K::F11, Shift::Either, PlayerKey::FullScreen, "F11", "full screen, or back to the window"},
    {K::R, Shift::Either, PlayerKey::Processor, "R", "rebuild the shaders now"},
    {K::Escape, Shift::Either, PlayerKey::Processor, "Escape", "quit"},
}};

// For Down the comparison gives true == held, for Up false == held, so Up fits only while shift is
// not held.
bool shift_fits(Shift shift, bool held) { return shift == Shift::Either || (shift == Shift::Down) == held; }

} // namespace

std::span<const KeyRow> key_table() { return rows; }

std::optional<KeyCommand> command_for(const KeyboardInput& input) {
    // Releases give no command, nor does input that carries no key.
    if (!input.key || input.state != ElementState::Pressed) return std::nullopt;
    for (const KeyRow& row : key_table()) {
        if (row.key == *input.key && shift_fits(row.shift, input.shift)) return row.command;
    }
    return std::nullopt;
}

std::string key_list_text() {
    std::size_t widest = 0;
    for (const KeyRow& row : key_table()) widest = std::max(widest, row.name.size());
    std::string text;
    for (const KeyRow& row : key_table()) {
        text += "  ";
        text += row.name;
        // The padding lines up the meanings. The widest name, "Shift+Right", has 11 characters, so
        // "P" gets 11 - 1 + 2 = 12 spaces and "Shift+Right" itself 2. The subtraction cannot wrap,
        // as widest is taken over these same rows.
        text.append(widest - row.name.size() + 2, ' ');
        text += row.meaning;
        text += '\n';
    }
    return text;
}

} // namespace tovira::live
