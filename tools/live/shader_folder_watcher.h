// Watches the shader folder for saves of vertex.glsl and fragment.glsl, driven from the
// player's main loop: poll() every frame never blocks, and reports the two files once a
// save has settled and their bytes differ from the last report.
#pragma once

#include "folder_events.h"
#include "save_settler.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace tovira::live {

struct WatchOptions {
    // How long after the last event the files are read.
    std::chrono::milliseconds quiet{50};
    // How often the files' size and time are checked: beside the events in case they never
    // come (network folders, some VMs), or alone when polling.
    std::chrono::milliseconds poll_interval{250};
    // No system events: size, time and content checks alone.
    bool polling_only = false;
};

class ShaderFolderWatcher {
  public:
    explicit ShaderFolderWatcher(std::filesystem::path shader_folder, WatchOptions options = {});

    // The files when a save has settled and they differ from the last report; the first
    // call reports them as they are. A file that cannot be read is reported as such.
    std::optional<WatchResult> poll(WatchClock::time_point now);
    // Blocks until the system has events for the folder or the timeout passes; false then,
    // and at once when polling. For tests and idle loops.
    bool wait_for_events(std::chrono::milliseconds timeout);
    // False when only polling sees changes (asked for, or no events on this system).
    bool using_events() const { return events_ != nullptr; }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    struct Stamp {
        bool exists = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Stamp&) const = default;
    };
    struct Stamps {
        Stamp vertex, fragment;
        bool operator==(const Stamps&) const = default;
    };

    void take_events(WatchClock::time_point now);
    void check_stamps(WatchClock::time_point now);
    bool still_written(WatchClock::time_point now);
    Stamps stamps() const;
    WatchResult read() const;

    std::filesystem::path folder_;
    WatchOptions options_;
    std::unique_ptr<FolderEvents> events_;
    SaveSettler settler_;
    std::optional<Stamps> last_stamps_;
    std::optional<WatchClock::time_point> next_check_;
    unsigned checks_ = 0;
    std::optional<WatchClock::time_point> writing_since_;
};

} // namespace tovira::live
