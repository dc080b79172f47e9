/*
 * Gathers the names of changed entries through one overlapped ReadDirectoryChangesW call on the
 * folder. The system fills State's buffer and signals the completed event; collect() moves the
 * names into pending and starts the next read, and take() hands pending over. wait() blocks until
 * there is something to take but leaves the names to take(). The open handle follows the folder
 * and not its path, so a timed check gives up the watch when the path names something else, and
 * rearm_if_gone() places it anew.
 */
#include "folder_events.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tovira::live {
namespace {

constexpr DWORD watched_changes =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// How often the path is checked to still name the watched folder: a folder moved away or
// removed sends no event of its own.
constexpr ULONGLONG identity_interval_ms = 250;

// The first call measures, the second fills. The length is passed because names in change records
// have no terminator. A failed conversion gives an empty string, which a caller of take() reads as
// "anything".
std::string utf8(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

// Volume serial number and file index together identify a folder while both handles are open. If
// either query fails the answer is false, and the watch is given up and placed anew.
bool same_file(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    return GetFileInformationByHandle(a, &first) && GetFileInformationByHandle(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

} // namespace

struct FolderEvents::State {
    std::filesystem::path folder;
    HANDLE directory = INVALID_HANDLE_VALUE;
    HANDLE completed = nullptr;
    OVERLAPPED overlapped{};
    // True while the system may still write to overlapped and buffer; disarm() then has to cancel
    // the read and wait for it.
    bool reading = false;
    ULONGLONG identity_checked = 0;
    // Change records need DWORD alignment. The buffer must stay in place during a read, which
    // holds as State lives on the heap behind a unique_ptr.
    alignas(DWORD) std::byte buffer[32 * 1024];
    std::vector<std::string> pending;

    bool armed() const { return directory != INVALID_HANDLE_VALUE; }
    bool arm();
    bool start_reading();
    void disarm();
    // A folder made again is watched anew; what it holds by then is unknown.
    void rearm_if_gone() {
        if (!armed() && arm()) pending.emplace_back();
    }
    void give_up() {
        disarm();
        pending.emplace_back();
    }
    bool still_at_path();
    void check_identity(bool now);
    void collect();
    void take_names(DWORD bytes);
};

bool FolderEvents::State::arm() {
    // Backup semantics are what lets CreateFileW open a folder, and the overlapped flag lets reads
    // return at once. Sharing deletion lets others rename or remove the folder while it is
    // watched.
    directory = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, share_all, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (!armed()) return false;
    identity_checked = GetTickCount64();
    if (start_reading()) return true;
    disarm();
    return false;
}

bool FolderEvents::State::start_reading() {
    overlapped = OVERLAPPED{};
    overlapped.hEvent = completed;
    ResetEvent(completed);
    reading = ReadDirectoryChangesW(directory, buffer, sizeof buffer, FALSE, watched_changes, nullptr, &overlapped, nullptr);
    return reading;
}

void FolderEvents::State::disarm() {
    if (reading) {
        // The cancel is only a request. The blocking GetOverlappedResult waits until the system is
        // done with overlapped and buffer, which may be reused or freed afterwards.
        CancelIoEx(directory, &overlapped);
        DWORD bytes = 0;
        GetOverlappedResult(directory, &overlapped, &bytes, TRUE);
        reading = false;
    }
    CloseHandle(directory);
    directory = INVALID_HANDLE_VALUE;
}

// A removed folder lingers while our handle holds it, so it is let go at once.
bool FolderEvents::State::still_at_path() {
    HANDLE probe = CreateFileW(folder.c_str(), 0, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    const bool same = same_file(probe, directory);
    CloseHandle(probe);
    return same;
}

void FolderEvents::State::check_identity(bool now) {
    const ULONGLONG ticks = GetTickCount64();
    // With `now` the interval is skipped, as collect() does after a change. take() and wait() pass
    // false, so their frequent calls open a probe at most once in 250 ms.
    if (!armed() || (!now && ticks - identity_checked < identity_interval_ms)) return;
    identity_checked = ticks;
    if (!still_at_path()) give_up();
}

void FolderEvents::State::take_names(DWORD bytes) {
    if (bytes == 0) { // more than the buffer held: anything may have changed
        pending.emplace_back();
        return;
    }
    // Each offset counts from the start of its own record, and 0 marks the last one.
    // FileNameLength is in bytes: 10 bytes make a name of 5 characters.
    for (std::size_t at = 0;;) {
        const auto* entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + at);
        pending.push_back(utf8(entry->FileName, static_cast<int>(entry->FileNameLength / sizeof(wchar_t))));
        if (entry->NextEntryOffset == 0) return;
        at += entry->NextEntryOffset;
    }
}

void FolderEvents::State::collect() {
    while (armed()) {
        DWORD bytes = 0;
        if (!GetOverlappedResult(directory, &overlapped, &bytes, FALSE)) {
            // The read is still under way, the usual way out of this loop.
            if (GetLastError() == ERROR_IO_INCOMPLETE) return;
            reading = false;
            give_up();
            return;
        }
        reading = false;
        // The names are taken out before the next read, which reuses the buffer. The identity
        // check may disarm the watch, hence the second look at armed().
        take_names(bytes);
        check_identity(true);
        if (armed() && !start_reading()) give_up();
    }
}

FolderEvents::FolderEvents(std::filesystem::path folder) : state_(std::make_unique<State>()) {
    state_->folder = std::move(folder);
    // A manual-reset event: it stays signalled until start_reading() resets it, so wait() keeps
    // returning true until take() has collected.
    state_->completed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (state_->completed) state_->arm();
}

FolderEvents::~FolderEvents() {
    // The watch goes first, as a read under way still refers to the event closed below.
    if (state_->armed()) state_->disarm();
    if (state_->completed) CloseHandle(state_->completed);
}

bool FolderEvents::available() const { return state_->completed != nullptr; }

std::vector<std::string> FolderEvents::take() {
    if (!available()) return {};
    // Names already delivered are collected before the watch can be given up, and a watch given up
    // here is tried again in the same call.
    state_->collect();
    state_->check_identity(false);
    state_->rearm_if_gone();
    return std::exchange(state_->pending, {});
}

bool FolderEvents::wait(std::chrono::milliseconds timeout) {
    if (!available()) return false;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        state_->check_identity(false);
        state_->rearm_if_gone();
        if (!state_->pending.empty()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // A moved folder does not signal the event, so the wait is cut up: with 1000 ms left it
        // sleeps 250 ms, with 100 ms left, 100.
        const auto slice = std::min<long long>(left.count(), static_cast<long long>(identity_interval_ms));
        if (state_->armed() && WaitForSingleObject(state_->completed, static_cast<DWORD>(slice)) == WAIT_OBJECT_0) return true;
        if (!state_->armed()) Sleep(static_cast<DWORD>(std::min<long long>(slice, 20)));
    }
}

// Asking for the file without sharing its writing fails while someone writes it.
bool open_for_writing(const std::filesystem::path& file) {
    HANDLE probe = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return false;
    }
    // Only a sharing violation counts as being written; a missing file, for one, answers false.
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace tovira::live
