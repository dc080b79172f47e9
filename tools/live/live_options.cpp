/*
 * Turns the command line into a LiveOptions and composes the help text. Parsing and help go
 * through the same table, so an option added there is both accepted and listed. The size entry
 * writes straight into the LiveOptions the table was made from, which therefore has to outlive the
 * table.
 */
#include "live/live_options.h"

#include "common/option_table.h"
#include "live/key_table.h"

#include <vector>

namespace tovira::live {
namespace {

std::vector<tools::Option> live_table(LiveOptions& options) {
    return {
        {"--size", "WxH",
         "the drawing size, exactly (default: a " + tools::size_text(default_window_size) + " window)",
         tools::image_size_rule(),
         [&](std::string_view value) {
             // A value that does not read as a size leaves `size` empty, and the false returned
             // turns the argument down.
             options.size = tools::image_size(value);
             return options.size.has_value();
         }},
        tools::seed_option(options.seed),
        tools::fps_option(options.fps),
    };
}

} // namespace

std::string live_usage() {
    // The table needs an object to refer to even when it is only listed; nothing reads this one.
    LiveOptions unused;
    return tools::help_text(
        "usage: tovira-live [options] [FOLDER]\n"
        "Plays the demo from FOLDER/src/shaders/vertex.glsl and fragment.glsl (FOLDER defaults to\n"
        "the current folder), rebuilding them on every save; a build that fails keeps the last\n"
        "good program drawing and shows its errors over the picture. Every frame shown is the\n"
        "capture's frame of that index at --fps.\n"
        "Keys:\n" + key_list_text() + "Options:\n",
        live_table(unused));
}

Result<LiveOptions, std::string> parse_live_options(std::span<const std::string_view> arguments) {
    LiveOptions options;
    bool folder_given = false;
    const auto folder = [&](std::string_view value) {
        // One folder at most: of `a b`, a is taken and b refused. An empty argument is refused
        // too.
        if (folder_given || value.empty()) return false;
        folder_given = true;
        options.folder = value;
        return true;
    };
    auto parsed = tools::parse_options(live_table(options), arguments, folder);
    if (!parsed) return std::move(parsed).error();
    options.help = parsed.value() == tools::Parsed::Help;
    options.version = parsed.value() == tools::Parsed::Version;
    return options;
}

} // namespace tovira::live
