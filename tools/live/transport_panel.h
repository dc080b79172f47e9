// The HUD's transport panel: speed, paused or playing, the loop, the scale, a running
// export, and the scrub bar with the shot boundaries marked, which seeks where dragged.
#pragma once

#include "live/resolution_scale.h"
#include "live/transport.h"

#include <optional>
#include <string>
#include <vector>

namespace tovira::live {

struct PanelExtras {
    int scale_divisor = 1;
    PixelSize drawn;
    std::optional<std::string> export_line; // a running or finished export, as it stands
};

// The panel's text, one entry a line.
std::vector<std::string> transport_lines(const Transport& transport, const PanelExtras& extras);
// "0.25x" to "4x".
std::string speed_text(int speed_step);

// Inside the HUD's window, with Dear ImGui's frame begun.
void draw_transport_panel(Transport& transport, const PanelExtras& extras);
void draw_key_list();

} // namespace tovira::live
