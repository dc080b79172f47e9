// What the HUD's windows hold: the status panel and the error overlay.
#pragma once

#include "live/build_report.h"
#include "live/hud.h"

#include <functional>
#include <string>
#include <vector>

namespace tovira::live {

void draw_status_panel(const HudFacts& facts, const std::vector<std::function<void()>>& panels);
// At the bottom of the picture, at most under half of it, so the scene shows above.
void draw_error_overlay(const BuildReport& report);

// The source line with its tabs as spaces, and a line that marks `column` (from 1) under it.
std::pair<std::string, std::string> marked_source(const std::string& line, int column);

} // namespace tovira::live
