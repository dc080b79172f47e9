// The one way the program ends on an unrecoverable error, where a failure's text goes,
// and how the process ends at once.
#pragma once

#include <string_view>

namespace tovira {

// Distinct from the status 1 that start-up gives for an error value.
inline constexpr int fatal_exit_status = 101;

// Somewhere else to show a failure's text, for a backend whose user may never see
// standard error. None by default.
using FailureNotice = void (*)(std::string_view text);
void set_failure_notice(FailureNotice notice);

// How the process ends at once, for a backend whose runtime must stop its own way
// (a browser page). std::_Exit by default, and also after a hook that returns.
using ProcessEnd = void (*)(int status);
void set_process_end(ProcessEnd end);

// Ends the process through the hook: no destructors, no atexit handlers.
[[noreturn]] void end_process(int status);

// Writes the text and a line feed to standard error, then hands it to the notice.
void report_failure(std::string_view text);

// Reports the message and ends the process at once: no destructors run and nothing
// returns to the caller.
[[noreturn]] void fatal(std::string_view message);

} // namespace tovira
