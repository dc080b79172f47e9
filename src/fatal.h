// The one way the program ends on an unrecoverable error.
#pragma once

#include <string_view>

namespace tovira {

// Distinct from the status 1 that start-up gives for an error value.
inline constexpr int fatal_exit_status = 101;

// Writes the message and a line feed to standard error and ends the process
// at once: no destructors run and nothing returns to the caller.
[[noreturn]] void fatal(std::string_view message);

} // namespace tovira
