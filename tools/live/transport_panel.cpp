/*
 * Draws the transport's state as text, the scrub bar with the shot boundaries over it, and the key
 * list. transport_lines() composes the text without calling ImGui; draw_transport_panel() prints
 * it and hands a dragged slider value to the transport. Nothing is kept between draws: the panel
 * reads the transport afresh each time.
 */
#include "live/transport_panel.h"

#include "live/key_table.h"

#include <imgui.h>

#include <cstdint>

namespace tovira::live {
namespace {

constexpr float scrub_width = 260.0f;
const ImU32 boundary_colour = IM_COL32(255, 210, 90, 255);

std::string loop_line(const Transport& transport) {
    if (!transport.loop()) return "no loop (L loops the shot)";
    const LoopRange& loop = *transport.loop();
    return "loop frames " + std::to_string(loop.first) + " to " + std::to_string(loop.last) + " (shot " +
           std::to_string(shot_holding(transport.shots(), loop.first).shot) + " to " +
           std::to_string(shot_holding(transport.shots(), loop.last).shot) + ")";
}

// The frame a point of the bar stands for; the bar's ends are the demo's.
float bar_x(const ImVec2& min, const ImVec2& max, std::int64_t frame, std::int64_t last) {
    // On a bar from x = 10 to 270, frame 300 of 1200 lies at 10 + 260 * 300 / 1200 = 75. `last`
    // must not be 0.
    return min.x + (max.x - min.x) * static_cast<float>(frame) / static_cast<float>(last);
}

} // namespace

std::string speed_text(int speed_step) {
    switch (speed_step) {
    case -2: return "0.25x";
    case -1: return "0.5x";
    // Steps 0, 1 and 2 give 1x, 2x and 4x. The negative steps have their own cases, since a shift
    // by a negative count is undefined.
    default: return std::to_string(1 << speed_step) + "x";
    }
}

std::vector<std::string> transport_lines(const Transport& transport, const PanelExtras& extras) {
    std::vector<std::string> lines;
    lines.push_back(std::string(transport.paused() ? "paused" : "playing") + " at " +
                    speed_text(transport.speed_step()));
    lines.push_back(loop_line(transport));
    lines.push_back(extras.scale_divisor == 1 ? "scale 1"
                                              : "scale 1/" + std::to_string(extras.scale_divisor) + ", drawn at " +
                                                    std::to_string(extras.drawn.width) + "x" +
                                                    std::to_string(extras.drawn.height));
    if (extras.export_line) lines.push_back(*extras.export_line);
    return lines;
}

void draw_transport_panel(Transport& transport, const PanelExtras& extras) {
    ImGui::Separator();
    for (const std::string& line : transport_lines(transport, extras)) ImGui::TextUnformatted(line.c_str());
    // A copy for the slider to edit; the transport itself moves only through seek(), which clamps
    // the frame and restarts real time from it.
    std::int64_t frame = transport.frame();
    const std::int64_t first = 0;
    const std::int64_t last = transport.last_frame();
    ImGui::SetNextItemWidth(scrub_width);
    if (ImGui::SliderScalar("##scrub", ImGuiDataType_S64, &frame, &first, &last, "%lld")) transport.seek(frame);
    // ImGui reports the rectangle of the last item submitted, so no other item may come between
    // the slider and these two calls.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const ShotFrames& shot : transport.shots()) {
        // A shot starting at frame 0 would only mark the bar's left end.
        if (shot.first == 0) continue;
        const float x = bar_x(min, max, shot.first, last);
        draw->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), boundary_colour, 2.0f);
    }
}

void draw_key_list() {
    ImGui::Separator();
    for (const KeyRow& row : key_table()) {
        // The sizes go in as precisions, so the text needs no terminating null.
        ImGui::Text("%-12.*s %.*s", static_cast<int>(row.name.size()), row.name.data(),
                    static_cast<int>(row.meaning.size()), row.meaning.data());
    }
}

} // namespace tovira::live
