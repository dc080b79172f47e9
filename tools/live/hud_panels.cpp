/*
 * Fills the HUD's two windows with Dear ImGui calls, which have to come between NewFrame() and
 * Render(), as in Hud::draw(). The status panel prints the frame's facts and the build line, then
 * runs the added panels inside the same window. The error overlay prints the report's errors, with
 * the source line and a caret under the column where these are known.
 */
#include "live/hud_panels.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace tovira::live {
namespace {

constexpr int tab_width = 4;
constexpr float overlay_share = 0.45f;
const ImVec4 error_colour{1.0f, 0.45f, 0.4f, 1.0f};

constexpr ImGuiWindowFlags panel_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;

// During a rebuild the previous result stays visible under the "building" line; before a first
// result there is none to show.
void build_line(const HudFacts& facts) {
    if (facts.building) ImGui::TextUnformatted("build: building...");
    if (!facts.last_build) return;
    const BuildReport& build = *facts.last_build;
    if (build.ok) {
        ImGui::Text("last build: ok, %.0f ms", build.milliseconds);
    } else {
        ImGui::TextColored(error_colour, "last build: failed after %.0f ms, %zu error(s)", build.milliseconds,
                           build.errors.size());
    }
}

} // namespace

void draw_status_panel(const HudFacts& facts, const std::vector<std::function<void()>>& panels) {
    ImGui::SetNextWindowPos(ImVec2(6.0f, 6.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    if (ImGui::Begin("tovira-live", nullptr, panel_flags)) {
        ImGui::Text("%s %.2f s  frame %lld at %d fps", facts.paused ? "paused" : "time", facts.demo_seconds,
                    static_cast<long long>(facts.frame), facts.fps);
        ImGui::Text("shot %u at %.2f s", facts.shot, facts.shot_seconds);
        ImGui::Text("frame time %.1f ms (median)", static_cast<double>(facts.median_frame_ms));
        // Its room is kept from the first frame, so that the lines below never move.
        const ImVec2 plot_size(160.0f, 28.0f);
        if (facts.frame_count > 1) {
            // The panel takes the mouse for the scrub bar; the plot does not, so that no
            // tooltip of it covers the picture. Disabled, at full opacity.
            ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
            ImGui::BeginDisabled();
            // The scale runs from 0 to three times the median: at 16 ms the top is 48 ms, so a
            // usual frame reaches a third of the height. The floor of 1 ms keeps the range from
            // being empty at a median of 0.
            ImGui::PlotLines("##frames", facts.frame_ms, static_cast<int>(facts.frame_count), 0, nullptr, 0.0f,
                             std::max(1.0f, facts.median_frame_ms * 3.0f), plot_size);
            ImGui::EndDisabled();
            ImGui::PopStyleVar();
        } else {
            ImGui::Dummy(plot_size);
        }
        ImGui::Text("size %dx%d  seed %llu", facts.width, facts.height, static_cast<unsigned long long>(facts.seed));
        build_line(facts);
        ImGui::Text("folder %s", facts.folder.c_str());
        for (const auto& panel : panels) panel();
    }
    // Dear ImGui wants End() for each Begin(), even one that returned false, so it stands outside
    // the if.
    ImGui::End();
}

// A tab counts as one column but is drawn as four spaces, in both strings alike. For a tab
// followed by "foo" and column 3, the tab adds 4 spaces to the mark and the "f" 1, so the caret
// follows 5 spaces and stands under the first "o". Column 0 leaves the mark empty; a column past
// the end puts the caret right after the text.
std::pair<std::string, std::string> marked_source(const std::string& line, int column) {
    std::string shown;
    std::string mark;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool before = column > 0 && i + 1 < static_cast<std::size_t>(column);
        const std::size_t width = line[i] == '\t' ? tab_width : 1;
        shown.append(line[i] == '\t' ? std::string(width, ' ') : std::string(1, line[i]));
        if (before) mark.append(width, ' ');
    }
    if (column > 0) mark += '^';
    return {shown, mark};
}

void draw_error_overlay(const BuildReport& report) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float height = display.y * overlay_share;
    ImGui::SetNextWindowPos(ImVec2(0.0f, display.y - height));
    // This size holds because the auto-resize flag is taken out of panel_flags below. A display
    // 720 high gives an overlay of 324, starting at 396.
    ImGui::SetNextWindowSize(ImVec2(display.x, height));
    ImGui::SetNextWindowBgAlpha(0.8f);
    // Nothing in it takes the mouse, so no tooltip covers the picture under the pointer.
    if (ImGui::Begin("errors", nullptr, (panel_flags & ~ImGuiWindowFlags_AlwaysAutoResize) | ImGuiWindowFlags_NoInputs)) {
        for (const ErrorEntry& entry : report.errors) {
            ImGui::TextColored(error_colour, "%s: error: %s", place_of(entry).c_str(), entry.message.c_str());
            if (entry.source_line.empty()) continue;
            const auto [shown, mark] = marked_source(entry.source_line, entry.column);
            // Unformatted, so a percent sign in the source is not read as a format.
            ImGui::TextUnformatted(shown.c_str());
            if (!mark.empty()) ImGui::TextColored(error_colour, "%s", mark.c_str());
        }
    }
    ImGui::End();
}

} // namespace tovira::live
