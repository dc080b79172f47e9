// The player's exports, for its key handlers: P for the frame on screen, Shift+P for a
// range, each a tovira-capture run in the background while the player plays on.
#pragma once

#include "live/export_run.h"
#include "result.h"

#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace tovira::live {

// tovira-capture beside the running program, as the build and the packages put it.
std::filesystem::path capture_beside_running_program();

struct ExportProgress {
    FrameRange range;
    std::int64_t frames_written;
};

struct ExportEnd {
    FrameRange range;
    ExportRun::State state; // Finished, Failed or Stopped
    std::int64_t frames_written;
    std::string message; // the capture's reason, after a failure
};

// Where a player of FOLDER puts its exports: FOLDER/captures.
inline std::filesystem::path captures_folder_in(const std::filesystem::path& folder) { return folder / "captures"; }

class Exporter {
  public:
    explicit Exporter(std::filesystem::path capture = capture_beside_running_program());
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;
    // Quitting stops what still runs: no unfinished file is left.
    ~Exporter() { stop_all(); }

    // P: frame `frame` as the capture writes it, captures/frame_NNNNNN.png.
    Result<FrameRange, std::string> export_frame(const ExportSettings& settings, std::int64_t frame);
    // Shift+P: frames [first, end), one file each.
    Result<FrameRange, std::string> export_range(const ExportSettings& settings, FrameRange range);

    // Once a frame: the exports that ended since the last call. Never blocks.
    std::vector<ExportEnd> poll();
    // The exports still running, oldest first, for the HUD.
    std::vector<ExportProgress> running() const;
    // Stops every running export and waits until each has cleaned up.
    void stop_all();

    const std::filesystem::path& capture() const { return capture_; }

  private:
    std::filesystem::path capture_;
    std::list<ExportRun> runs_; // a list, as runs end in any order
};

} // namespace tovira::live
