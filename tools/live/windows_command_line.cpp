/*
 * Joins the arguments with spaces into one command line, quoting just those that would otherwise
 * be split or lost.
 */
#include "live/windows_command_line.h"

namespace tovira::live {
namespace {

void append_quoted(std::string& line, const std::string& argument) {
    // An empty argument has to become "" or it would vanish from the line.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += argument;
        return;
    }
    line += '"';
    // Held back until the next character shows whether the run stands before a quote.
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    // The closing quote follows this run: undoubled, the backslash ending `a b\` would escape it.
    line.append(2 * backslashes, '\\');
    line += '"';
}

} // namespace

std::string windows_command_line(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        append_quoted(line, argument);
    }
    return line;
}

} // namespace tovira::live
