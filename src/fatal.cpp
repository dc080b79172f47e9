/*
 * Sends failure text to standard error and then to an optional notice, and ends the process
 * through an optional hook with std::_Exit behind it. Both hooks are null until set.
 */
#include "fatal.h"

#include <cstdio>
#include <cstdlib>

namespace tovira {
namespace {

FailureNotice failure_notice = nullptr;
ProcessEnd process_end = nullptr;

} // namespace

void set_failure_notice(FailureNotice notice) { failure_notice = notice; }

void set_process_end(ProcessEnd end) { process_end = end; }

void end_process(int status) {
    if (process_end) process_end(status);
    std::_Exit(status);
}

void report_failure(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    // std::_Exit may leave buffered output unwritten.
    std::fflush(stderr);
    if (failure_notice) failure_notice(text);
}

void fatal(std::string_view message) {
    report_failure(message);
    end_process(fatal_exit_status);
}

} // namespace tovira
