// One Windows command line from an argument vector, quoted so that the C runtime's
// parser (and CommandLineToArgvW) gives back exactly those arguments.
#pragma once

#include <string>
#include <vector>

namespace tovira::live {

// Arguments without a space, tab, newline or quote, and not empty, stand as they are;
// others are quoted, with the backslashes before a quote (or the closing one) doubled
// and each quote escaped.
std::string windows_command_line(const std::vector<std::string>& arguments);

} // namespace tovira::live
