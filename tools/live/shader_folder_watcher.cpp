#include "shader_folder_watcher.h"

#include "shader_file.h"
#include "shader_names.h"

#include <system_error>

namespace tovira::live {
namespace {

// When polling alone, every this many checks the files are read whatever their stamps
// say: a file system with coarse times can keep both for a same-sized save.
constexpr unsigned checks_per_content_read = 4;
// How long a read waits for a file another program holds open for writing; one that
// keeps it open is read all the same.
constexpr std::chrono::seconds longest_write_wait{2};

} // namespace

ShaderFolderWatcher::ShaderFolderWatcher(std::filesystem::path shader_folder, WatchOptions options)
    : folder_(std::move(shader_folder)), options_(options), settler_(options.quiet) {
    if (!options_.polling_only) {
        events_ = std::make_unique<FolderEvents>(folder_);
        if (!events_->available()) events_.reset();
    }
}

std::optional<WatchResult> ShaderFolderWatcher::poll(WatchClock::time_point now) {
    take_events(now);
    if (!next_check_ || now >= *next_check_) check_stamps(now);
    if (!settler_.due(now)) return std::nullopt;
    if (still_written(now)) {
        settler_.changed(now);
        return std::nullopt;
    }
    return settler_.offer(read());
}

bool ShaderFolderWatcher::wait_for_events(std::chrono::milliseconds timeout) {
    return events_ && events_->wait(timeout);
}

void ShaderFolderWatcher::take_events(WatchClock::time_point now) {
    if (!events_) return;
    for (const auto& name : events_->take()) {
        if (name.empty() || is_shader_file_name(name)) settler_.changed(now);
    }
}

// Polling alone, a change a check finds is read only after the next check has seen it
// settle, so a file written in two goes a little apart is read once, whole. With events,
// which report every write, a change the check finds as well waits the quiet alone.
void ShaderFolderWatcher::check_stamps(WatchClock::time_point now) {
    next_check_ = now + options_.poll_interval;
    const auto current = stamps();
    const bool content_read_due = !events_ && ++checks_ % checks_per_content_read == 0;
    const WatchClock::duration settle = events_ ? WatchClock::duration{} : WatchClock::duration{options_.poll_interval};
    if ((last_stamps_ && current != *last_stamps_) || content_read_due) settler_.changed(now, settle);
    last_stamps_ = current;
}

bool ShaderFolderWatcher::still_written(WatchClock::time_point now) {
    if (!open_for_writing(folder_ / vertex_file_name()) && !open_for_writing(folder_ / fragment_file_name())) {
        writing_since_.reset();
        return false;
    }
    if (!writing_since_) writing_since_ = now;
    return now - *writing_since_ < longest_write_wait;
}

ShaderFolderWatcher::Stamps ShaderFolderWatcher::stamps() const {
    const auto stamp = [&](std::string_view name) {
        const auto path = folder_ / name;
        std::error_code error;
        Stamp result;
        result.size = std::filesystem::file_size(path, error);
        if (error) return Stamp{};
        result.time = std::filesystem::last_write_time(path, error);
        result.exists = !error;
        return result;
    };
    return Stamps{stamp(vertex_file_name()), stamp(fragment_file_name())};
}

WatchResult ShaderFolderWatcher::read() const {
    return WatchResult{read_shader_text((folder_ / vertex_file_name()).string()),
                       read_shader_text((folder_ / fragment_file_name()).string())};
}

} // namespace tovira::live
