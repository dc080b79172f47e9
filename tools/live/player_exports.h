// The player's exports as its keys start them: P for the frame on screen, Shift+P for the
// loop or the present shot, at the window's full size whatever the scale, from the
// folder's shader files; each end told on standard output, the latest state for the HUD.
#pragma once

#include "live/exporter.h"
#include "live/transport.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tovira::live {

// The range Shift+P exports: the loop, or the present shot without one.
FrameRange range_to_export(const Transport& transport);

// How an ended export is told: "exported frames 930 to 931 into FOLDER".
std::string end_line(const ExportEnd& end, const std::filesystem::path& captures);

class PlayerExports {
  public:
    // The folder the player plays, whose src/shaders the exports draw with and whose
    // captures/ they fill.
    PlayerExports(const std::filesystem::path& folder, std::unique_ptr<Exporter> exporter);

    void export_frame(const Transport& transport, int width, int height, std::uint64_t seed);
    void export_range(const Transport& transport, int width, int height, std::uint64_t seed);
    // Once a frame; never blocks.
    void poll();
    // The running exports' progress, or how the last one ended.
    std::optional<std::string> status_line() const;

  private:
    ExportSettings settings(const Transport& transport, int width, int height, std::uint64_t seed) const;
    void started(const Result<FrameRange, std::string>& start);

    std::filesystem::path shaders_;
    std::filesystem::path captures_;
    std::unique_ptr<Exporter> exporter_; // stops what still runs when the player ends
    std::optional<std::string> last_;
};

} // namespace tovira::live
