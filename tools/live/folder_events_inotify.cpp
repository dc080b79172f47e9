#include "folder_events.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace tovira::live {
namespace {

// Close and rename-over (vim, JetBrains) end a save; made, removed and renamed-away
// entries change what a read finds. The rest is for the folder itself going away.
constexpr std::uint32_t watched_events = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                         IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t folder_gone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// How often a wait retries placing the watch while the folder is missing.
constexpr std::chrono::milliseconds rearm_interval{20};

} // namespace

struct FolderEvents::State {
    std::filesystem::path folder;
    int fd = -1;
    int wd = -1;
    std::vector<std::string> pending;

    bool arm() {
        wd = inotify_add_watch(fd, folder.c_str(), watched_events);
        return wd >= 0;
    }
    void disarm(std::uint32_t mask) {
        if (!(mask & IN_IGNORED)) inotify_rm_watch(fd, wd);
        wd = -1;
    }
    // A folder made again is watched anew; what it holds by then is unknown.
    void rearm_if_gone() {
        if (wd < 0 && arm()) pending.emplace_back();
    }
    void read_events();
    void take_event(const inotify_event& event);
};

void FolderEvents::State::take_event(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
        pending.emplace_back();
        return;
    }
    if (event.wd != wd) return; // a watch given up before
    if (event.mask & folder_gone) {
        disarm(event.mask);
        pending.emplace_back();
        return;
    }
    if (event.len > 0) pending.emplace_back(event.name);
}

void FolderEvents::State::read_events() {
    alignas(inotify_event) char buffer[8192];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return; // EAGAIN: nothing more now
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            take_event(*event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

FolderEvents::FolderEvents(std::filesystem::path folder) : state_(std::make_unique<State>()) {
    state_->folder = std::move(folder);
    state_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (state_->fd >= 0) state_->arm();
}

FolderEvents::~FolderEvents() {
    if (state_->fd >= 0) close(state_->fd);
}

bool FolderEvents::available() const { return state_->fd >= 0; }

std::vector<std::string> FolderEvents::take() {
    if (state_->fd < 0) return {};
    state_->read_events();
    state_->rearm_if_gone();
    return std::exchange(state_->pending, {});
}

bool FolderEvents::wait(std::chrono::milliseconds timeout) {
    if (state_->fd < 0) return false;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        state_->rearm_if_gone();
        if (!state_->pending.empty()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{state_->fd, POLLIN, 0};
        const auto slice = state_->wd >= 0 ? left : std::min(left, rearm_interval);
        if (::poll(&ready, 1, static_cast<int>(slice.count())) > 0) return true;
    }
}

bool open_for_writing(const std::filesystem::path&) { return false; }

} // namespace tovira::live
