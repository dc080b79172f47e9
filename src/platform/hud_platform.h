// Dear ImGui's platform side for the makers' player's HUD: the window's input, size and
// time for each of its frames. The backend implements it with Dear ImGui's own backend
// for its windowing library.
#pragma once

#include "platform/gl_window.h"

namespace tovira {

class HudPlatform {
  public:
    // After ImGui::CreateContext; it then sees every event the loop takes.
    explicit HudPlatform(const GlWindow& window);
    ~HudPlatform();
    HudPlatform(const HudPlatform&) = delete;
    HudPlatform& operator=(const HudPlatform&) = delete;

    void new_frame();
};

} // namespace tovira
