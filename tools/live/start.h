// The player's start-up: the window, the first build, the demo, the builds in the
// background, the HUD, and the loop until Escape or the window's close.
#pragma once

#include "live/live_options.h"

namespace tovira::live {

// The process's exit status: 0 when the maker quits.
int run_player(const LiveOptions& options);

} // namespace tovira::live
