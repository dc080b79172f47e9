// What the player plays with, made on a window whose context is current: the folder's
// first build, the demo, the builds in the background, the HUD and the event handler.
#pragma once

#include "demo_construction.h"
#include "live/build_report.h"
#include "live/live_options.h"
#include "live/play_clock.h"
#include "live/player.h"
#include "live/program_build.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tovira::live {

// The folder as the title and the HUD show it: absolute, without a trailing slash.
std::string shown_folder(const std::string& folder);

class Session {
  public:
    // `on_build` hears of every build attempt after it is reported (benchmarks).
    Session(const LiveOptions& options, std::unique_ptr<GlWindow> window, PlayClock& clock,
            std::function<void(const BuildReport&)> on_build = {});
    // The handler for the loop; the session must outlive it.
    std::unique_ptr<Player> take_player() { return std::move(player_); }

  private:
    ShaderPaths paths_;
    ShaderFiles first_read_;
    FinishedBuild first_;
    RandomGenerator generator_;
    std::optional<BuiltDemo> parts_;
    std::unique_ptr<Player> player_;
};

} // namespace tovira::live
