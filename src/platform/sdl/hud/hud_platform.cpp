#include "platform/hud_platform.h"

#include "platform/sdl/gl_window_native.h"
#include "platform/sdl/native_event_hook.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>

#include <optional>

namespace tovira {
namespace {

// The pointer as the window's own events place it. The backend asks X11 for the global
// position, which SDL refreshes only on raw input events: a pointer moved while a button
// is held (as a drag on the scrub bar) can stay where it was pressed.
struct PointerFromEvents {
    std::optional<ImVec2> latest;     // none while the pointer is outside the window
    std::optional<ImVec2> pressed_at; // a press since the last frame, seen where it was
};

PointerFromEvents pointer;

void note_pointer(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        pointer.latest = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        pointer.latest = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (!pointer.pressed_at) pointer.pressed_at = pointer.latest;
        break;
    case SDL_MOUSEBUTTONUP:
        pointer.latest = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer.latest.reset();
        break;
    default: break;
    }
}

void to_imgui(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    note_pointer(event);
}

} // namespace

HudPlatform::HudPlatform(const GlWindow& window) {
    ImGui_ImplSDL2_InitForOpenGL(window.native().window, window.native().context);
    pointer = {};
    set_native_event_hook(&to_imgui);
}

HudPlatform::~HudPlatform() {
    set_native_event_hook(nullptr);
    ImGui_ImplSDL2_Shutdown();
}

// A press and the moves after it that arrive between two frames: this frame sees the
// press where it happened, the next one the pointer where it went.
void HudPlatform::new_frame() {
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (pointer.pressed_at) {
        io.MousePos = *pointer.pressed_at;
    } else if (pointer.latest) {
        io.MousePos = *pointer.latest;
    }
    pointer.pressed_at.reset();
}

} // namespace tovira
