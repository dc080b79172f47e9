// The system's change events for the entries of one folder (inotify on Linux,
// ReadDirectoryChangesW on Windows). The folder is watched, not the files, so a file
// renamed over another is seen; a folder removed and made again is watched again.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tovira::live {

class FolderEvents {
  public:
    explicit FolderEvents(std::filesystem::path folder);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    // False where the system gives no events at all; then only polling sees changes.
    bool available() const;
    // The names of entries written, made, renamed or removed since the last call; never
    // blocks. An empty name stands for anything: the watch was placed anew or events were
    // lost. While the folder is missing, each call tries to watch it again.
    std::vector<std::string> take();
    // Blocks until an event comes (for any entry) or the timeout passes (then false).
    bool wait(std::chrono::milliseconds timeout);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// True while another handle has the file open for writing, as Windows can tell; a read
// then would find it half written. Linux says when a write ends (its close events) and
// answers false here.
bool open_for_writing(const std::filesystem::path& file);

} // namespace tovira::live
