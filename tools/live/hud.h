// The player's heads-up display and error overlay, drawn with Dear ImGui after the
// scene into the same frame and never read back. It owns no state of what it shows:
// the player hands it the facts each frame.
#pragma once

#include "live/build_report.h"
#include "platform/gl_window.h"
#include "platform/hud_platform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovira::live {

struct HudFacts {
    double demo_seconds = 0.0;
    std::int64_t frame = 0; // the transport's, at `fps`
    int fps = 60;
    std::uint32_t shot = 0;
    double shot_seconds = 0.0;
    bool paused = false;
    float median_frame_ms = 0.0f;
    const float* frame_ms = nullptr; // oldest first
    std::size_t frame_count = 0;
    int width = 0;
    int height = 0;
    std::uint64_t seed = 0;
    std::optional<BuildReport> last_build;
    bool building = false;
    std::string folder;
};

class Hud {
  public:
    // Needs the window's context current.
    explicit Hud(const GlWindow& window);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    bool visible() const { return visible_; }
    void toggle() { visible_ = !visible_; }
    // More lines for the HUD's window, drawn after its own (a transport's, say).
    void add_panel(std::function<void()> panel) { panels_.push_back(std::move(panel)); }

    // Draws the HUD when shown and the errors of a failed last build, if any; costs
    // nothing when there is neither.
    void draw(const HudFacts& facts);

  private:
    // Dear ImGui's context, made before its platform side and destroyed after it.
    struct Context {
        Context();
        ~Context();
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;
    };

    Context context_;
    HudPlatform platform_;
    bool visible_ = true;
    std::vector<std::function<void()>> panels_;
};

} // namespace tovira::live
