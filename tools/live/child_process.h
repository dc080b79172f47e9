// A program run as a child process, without a shell: its standard error read without
// blocking, its end polled, and a request to stop that lets it clean up.
#pragma once

#include "result.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovira::live {

class ChildProcess {
  public:
    // Starts `program` with `arguments` (argument 0 is the program's path). Its standard
    // input and output are the null device; its standard error comes to this process.
    static Result<ChildProcess, std::string> start(const std::filesystem::path& program,
                                                   const std::vector<std::string>& arguments);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is asked to stop and waited for.
    ~ChildProcess();

    // What it wrote to standard error since the last call; never blocks.
    std::string read_error_output();
    // Its exit status once it has ended (128 + the signal that ended it); never blocks.
    std::optional<int> poll_exit();
    // SIGTERM; on Windows a Ctrl+Break event, or TerminateProcess where none can reach it.
    void request_stop();
    // Blocks until it ends, reading its standard error meanwhile (kept for the next
    // read_error_output), so a full pipe cannot hold it up.
    int wait();

  private:
    struct Handles; // the platform's: a process id and a pipe, or their Windows handles
    // Defined where Handles is complete, so the shared code can own them.
    struct HandlesDeleter {
        void operator()(Handles* handles) const;
    };
    using OwnedHandles = std::unique_ptr<Handles, HandlesDeleter>;
    explicit ChildProcess(OwnedHandles handles);
    // Appends what can be read now to pending_output_; waits up to `wait_ms` for some.
    void drain(int wait_ms);

    OwnedHandles handles_;
    std::string pending_output_;
    std::optional<int> status_;
};

} // namespace tovira::live
