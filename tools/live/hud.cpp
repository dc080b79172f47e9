/*
 * Draws one Dear ImGui frame when the HUD is visible or the last build failed, so errors show even
 * with the HUD hidden. The constructor and destructor bracket the OpenGL backend's life.
 */
#include "live/hud.h"

#include "live/hud_panels.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

namespace tovira::live {
Hud::Context::Context() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini in the maker's folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
}

Hud::Context::~Context() { ImGui::DestroyContext(); }

Hud::Hud(const GlWindow& window) : platform_(window) { ImGui_ImplOpenGL3_Init("#version 330 core"); }

// Runs before the members are destroyed, so the platform and context still exist here.
Hud::~Hud() { ImGui_ImplOpenGL3_Shutdown(); }

void Hud::draw(const HudFacts& facts) {
    const bool errors = facts.last_build && !facts.last_build->ok;
    if (!visible_ && !errors) return;
    ImGui_ImplOpenGL3_NewFrame();
    platform_.new_frame();
    ImGui::NewFrame();
    if (visible_) draw_status_panel(facts, panels_);
    if (errors) draw_error_overlay(*facts.last_build);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace tovira::live
