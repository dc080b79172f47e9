// One export: tovira-capture run as a child process with the player's settings, its PNG
// frames written into the captures folder, its progress read as it goes.
#pragma once

#include "live/capture_output.h"
#include "live/child_process.h"
#include "result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovira::live {

struct ExportSettings {
    int width = 1280;
    int height = 720;
    int fps = 60;
    std::uint64_t seed = 1;
    std::filesystem::path shaders_folder;  // empty: the capture's built-in texts
    std::filesystem::path captures_folder; // where the frame_NNNNNN.png files go
};

// Frames [first, end) of the timeline, frame i being the picture at i / fps seconds.
struct FrameRange {
    std::int64_t first = 0;
    std::int64_t end = 0;
    bool operator==(const FrameRange&) const = default;
};

// The capture's command line, argument 0 its path, its progress as lines.
std::vector<std::string> capture_arguments(const std::filesystem::path& capture, const ExportSettings& settings,
                                           FrameRange range);

class ExportRun {
  public:
    enum class State { Running, Finished, Failed, Stopped };

    // Starts it, or says why it could not: a missing capture program among others.
    static Result<ExportRun, std::string> start(const std::filesystem::path& capture, const ExportSettings& settings,
                                                FrameRange range);

    // Takes in what the capture said and whether it has ended; never blocks.
    State poll();
    // Asks it to stop; it removes its unfinished file and ends within a frame or two.
    void request_stop();
    // Asks it to stop and waits until it has.
    State stop();

    State state() const { return state_; }
    FrameRange range() const { return range_; }
    std::int64_t frames_written() const { return output_.frames_written(); }
    // What the capture said, or its status when it said nothing, after a failure.
    std::string failure() const;

  private:
    ExportRun(ChildProcess child, FrameRange range) : child_(std::move(child)), range_(range) {}
    void ended(int status);

    ChildProcess child_;
    FrameRange range_;
    CaptureOutput output_;
    State state_ = State::Running;
    bool stop_requested_ = false;
    int status_ = 0;
};

} // namespace tovira::live
