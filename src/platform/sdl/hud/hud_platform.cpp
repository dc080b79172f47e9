#include "platform/hud_platform.h"

#include "platform/sdl/gl_window_native.h"
#include "platform/sdl/native_event_hook.h"

#include <imgui_impl_sdl.h>

namespace tovira {
namespace {

void to_imgui(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

} // namespace

HudPlatform::HudPlatform(const GlWindow& window) {
    ImGui_ImplSDL2_InitForOpenGL(window.native().window, window.native().context);
    set_native_event_hook(&to_imgui);
}

HudPlatform::~HudPlatform() {
    set_native_event_hook(nullptr);
    ImGui_ImplSDL2_Shutdown();
}

void HudPlatform::new_frame() { ImGui_ImplSDL2_NewFrame(); }

} // namespace tovira
