// What a child process does the same way everywhere: ownership, the stop at the end, and
// waiting while its standard error is drained.
#include "live/child_process.h"

#include <utility>

namespace tovira::live {

ChildProcess::ChildProcess(OwnedHandles handles) : handles_(std::move(handles)) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept = default;

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (handles_ && !status_) {
            request_stop();
            wait();
        }
        handles_ = std::move(other.handles_);
        pending_output_ = std::move(other.pending_output_);
        status_ = other.status_;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (handles_ && !status_) {
        request_stop();
        wait();
    }
}

std::string ChildProcess::read_error_output() {
    if (handles_) drain(0);
    return std::exchange(pending_output_, {});
}

int ChildProcess::wait() {
    while (!poll_exit()) drain(10);
    drain(0);
    return *status_;
}

} // namespace tovira::live
