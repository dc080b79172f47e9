#include "fatal.h"

#include "platform/process_end.h"

#include <cstdio>

namespace tovira {
namespace {

FailureNotice failure_notice = nullptr;

} // namespace

void set_failure_notice(FailureNotice notice) { failure_notice = notice; }

void report_failure(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (failure_notice) failure_notice(text);
}

void fatal(std::string_view message) {
    report_failure(message);
    end_process(fatal_exit_status);
}

} // namespace tovira
