// The makers' player's event handler: the demo's processor under the player's policy,
// its keys from the key table, the transport's exact frame put into the demo at each
// frame's start, the scene drawn under the resolution scale, the saves the watcher
// reports handed over as shader files, and the build reports kept for the HUD.
#pragma once

#include "demo.h"
#include "events.h"
#include "live/build_report.h"
#include "live/frame_times.h"
#include "live/hud.h"
#include "live/key_table.h"
#include "live/player_exports.h"
#include "live/scaled_scene.h"
#include "live/transport.h"
#include "platform/gl_window.h"
#include "processor.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tovira::live {

// Where saves come from: the bytes of both files when they changed since the last call.
using SaveSource = std::function<std::optional<ShaderFiles>()>;

struct PlayerParts {
    Demo& demo; // the processor's, which draws it
    Transport& transport;
    std::uint64_t seed = 1;
    std::string folder;
    int width = 0; // the window's drawing size
    int height = 0;
};

class Player final : public EventHandler {
  public:
    // `window` is the processor's surface, kept for full screen; `hud` may be null.
    Player(const PlayerParts& parts, const GlWindow* window, std::unique_ptr<Hud> hud);
    // The processor comes after the player, as its surface draws the player's HUD.
    void attach(std::unique_ptr<Processor> processor, SaveSource saves);
    ~Player() override;

    void handle_event(const Event& event, ControlFlow& control) override;

    // For the build listener and the surface.
    void note_build(BuildReport report) { last_build_ = std::move(report); }
    void set_building(std::function<bool()> building) { building_ = std::move(building); }
    void draw_overlays();

    Hud* hud() { return hud_.get(); }
    const std::optional<BuildReport>& last_build() const { return last_build_; }

  private:
    bool take_key(const KeyboardInput& input, ControlFlow& control);
    void run(PlayerKey key, ControlFlow& control);
    void begin_frame(ControlFlow& control);
    void show_transport_frame();
    void resize_scene(ControlFlow& control);
    HudFacts facts();

    PlayerParts parts_;
    const GlWindow* window_;
    std::unique_ptr<Processor> processor_;
    std::unique_ptr<Hud> hud_; // goes before the processor, whose surface holds the context
    ScaledScene scene_;
    PlayerExports exports_;
    bool key_list_shown_ = false;
    SaveSource saves_;
    std::function<bool()> building_;
    std::optional<BuildReport> last_build_;
    FrameTimes frame_times_;
    std::optional<std::chrono::steady_clock::time_point> last_present_;
};

} // namespace tovira::live
