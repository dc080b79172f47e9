// ChildProcess over posix_spawn, a pipe for standard error and waitpid.
#include "live/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace tovira::live {

struct ChildProcess::Handles {
    pid_t pid;
    int error_output;          // the pipe's read end, non-blocking
    bool output_ended = false; // the child closed its end
    ~Handles() { ::close(error_output); }
};

namespace {

std::string start_failed(const std::filesystem::path& program, int error) {
    return "cannot start " + program.string() + ": " + std::strerror(error);
}

// The child starts with no signal blocked and the default action for the ones a parent
// may have set aside, since exec keeps a mask and ignored signals.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    explicit SpawnSetup(int error_write_end) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, error_write_end, 2);
        // The player's own descriptors (its watcher, GL's device files) are not the child's.
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGINT, SIGTERM, SIGPIPE, SIGCHLD}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

int exit_status(int status) { return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status); }

} // namespace

Result<ChildProcess, std::string> ChildProcess::start(const std::filesystem::path& program,
                                                      const std::vector<std::string>& arguments) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return start_failed(program, errno);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = 0;
    {
        const SpawnSetup setup(ends[1]);
        error = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    }
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        return start_failed(program, error);
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return ChildProcess(OwnedHandles(new Handles(pid, ends[0])));
}

void ChildProcess::drain(int wait_ms) {
    if (handles_->output_ended) {
        if (wait_ms > 0) ::poll(nullptr, 0, wait_ms);
        return;
    }
    pollfd ready{handles_->error_output, POLLIN, 0};
    if (wait_ms > 0 && ::poll(&ready, 1, wait_ms) <= 0) return;
    char chunk[4096];
    while (true) {
        const ssize_t n = ::read(handles_->error_output, chunk, sizeof chunk);
        if (n > 0) {
            pending_output_.append(chunk, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            handles_->output_ended = n == 0;
            return; // nothing more for now (EAGAIN), or ever (0)
        }
    }
}

std::optional<int> ChildProcess::poll_exit() {
    if (status_ || !handles_) return status_;
    int status = 0;
    const pid_t reaped = ::waitpid(handles_->pid, &status, WNOHANG);
    if (reaped == handles_->pid) status_ = exit_status(status);
    // Reaped elsewhere (SIGCHLD ignored): ended, its status lost.
    if (reaped < 0 && errno == ECHILD) status_ = -1;
    return status_;
}

void ChildProcess::request_stop() {
    if (handles_ && !poll_exit()) ::kill(handles_->pid, SIGTERM);
}

void ChildProcess::HandlesDeleter::operator()(Handles* handles) const { delete handles; }

} // namespace tovira::live
