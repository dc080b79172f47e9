// One command-line parser for both tools: a table of options, the --help text made
// from it, and one wording for every refusal.
#pragma once

#include "result.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tovira::tools {

struct Option {
    std::string name;       // "--size"
    std::string value_name; // "WxH"; empty for a flag, which takes no value
    std::string help;       // its --help line; a "\n" starts an indented continuation
    std::string takes;      // what a value must be, for the refusal: "a whole number from 1 to 1000"
    // Applies the value (empty for a flag); false refuses it.
    std::function<bool(std::string_view value)> apply;
    bool repeatable = false;
};

enum class Parsed { Run, Help, Version };

// Applies the options in order. Refuses an argument that is no option, an unknown
// option, an option given twice that is not repeatable, a missing value (the end, or a
// next argument that starts with "--"; "-" alone is a value) and a value that `apply`
// refuses. --help (or -h) and --version stop at once. An argument that is no option goes
// to `operand` where one is given (false refuses it).
Result<Parsed, std::string> parse_options(std::span<const Option> table, std::span<const std::string_view> arguments,
                                          const std::function<bool(std::string_view)>& operand = {});

// The usage lines, then one aligned line per option, --version and --help last.
std::string help_text(std::string_view usage, std::span<const Option> table);

// What --version prints: the program's name and the project's version, one line.
std::string version_text(std::string_view program);

} // namespace tovira::tools
