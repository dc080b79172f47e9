/*
 * Walks the arguments once from left to right, matches each against the caller's table and hands
 * its value to that entry's callback. Settings therefore change while the parse runs, and those
 * already applied stay applied when a later argument is refused. The help text is laid out from
 * the same table.
 */
#include "common/option_table.h"

#include "common/version.h"

#include <algorithm>
#include <vector>

namespace tovira::tools {
namespace {

constexpr std::string_view help_name = "--help";
constexpr std::string_view version_name = "--version";

std::string signature(const Option& option) {
    return option.value_name.empty() ? option.name : option.name + " " + option.value_name;
}

} // namespace

Result<Parsed, std::string> parse_options(std::span<const Option> table, std::span<const std::string_view> arguments,
                                          const std::function<bool(std::string_view)>& operand) {
    // One mark per table index, so two entries are told apart by position.
    std::vector<bool> seen(table.size(), false);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == help_name || argument == "-h") return Parsed::Help;
        if (argument == version_name) return Parsed::Version;
        // Only a leading "--" makes an option, so "-" or "-5" standing alone goes to `operand`.
        if (!argument.starts_with("--")) {
            if (operand && operand(argument)) continue;
            return "unexpected argument: " + std::string(argument);
        }
        const auto found = std::find_if(table.begin(), table.end(), [&](const Option& o) { return o.name == argument; });
        if (found == table.end()) return "unknown option: " + std::string(argument);
        const Option& option = *found;
        const auto index = static_cast<std::size_t>(found - table.begin());
        if (seen[index] && !option.repeatable) return option.name + " is given twice";
        seen[index] = true;
        std::string_view value;
        if (!option.value_name.empty()) {
            // The value must be checked before `i` moves: "--seed --help" is refused for a missing
            // value and shows no help.
            if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) return option.name + " needs a value";
            // Steps past the value, so the loop doesn't read it again as an argument.
            value = arguments[++i];
        }
        if (!option.apply(value)) return option.name + " takes " + option.takes + ", not '" + std::string(value) + "'";
    }
    return Parsed::Run;
}

std::string help_text(std::string_view usage, std::span<const Option> table) {
    // "--help" is shorter than "--version", so starting from the latter covers both built-in
    // lines.
    std::size_t column = version_name.size();
    for (const Option& option : table) column = std::max(column, signature(option).size());
    column += 4; // two spaces before, two after
    const auto line = [&](const std::string& left, const std::string& help) {
        std::string out = "  " + left;
        // With a longest signature of 13 the column is 17 and `out` at most 15 long, so the
        // unsigned subtraction cannot wrap.
        out.append(column - out.size(), ' ');
        for (const char c : help) {
            out += c;
            if (c == '\n') out.append(column, ' ');
        }
        return out + "\n";
    };
    std::string text(usage);
    for (const Option& option : table) text += line(signature(option), option.help);
    text += line(std::string(version_name), "print the name and version");
    return text + line(std::string(help_name), "this text");
}

std::string version_text(std::string_view program) {
    return std::string(program) + " " + std::string(project_version) + "\n";
}

} // namespace tovira::tools
