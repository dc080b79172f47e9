// Every key of the makers' player as data: what it does, and how --help and the key list
// on screen (H) name it.
#pragma once

#include "events.h"
#include "live/transport.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tovira::live {

struct GoToShot {
    int shot;
    friend bool operator==(const GoToShot&, const GoToShot&) = default;
};

enum class PlayerKey {
    CycleScale,
    ExportFrame,
    ExportRange, // the loop, or the present shot without one
    KeyList,
    Hud,
    FullScreen,
    Processor, // R and Escape: the demo's own handling, rebuild and quit
};

using KeyCommand = std::variant<TransportAction, GoToShot, PlayerKey>;

enum class Shift { Up, Down, Either };

struct KeyRow {
    VirtualKey key;
    Shift shift;
    KeyCommand command;
    std::string_view name; // as --help and the list on screen show it
    std::string_view meaning;
};

std::span<const KeyRow> key_table();

// The command of a press or an automatic repeat; releases do nothing.
std::optional<KeyCommand> command_for(const KeyboardInput& input);

// One line a key, "  NAME  MEANING", the names in one column.
std::string key_list_text();

} // namespace tovira::live
