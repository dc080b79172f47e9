/*
 * Makes table entries whose callbacks read a value and store it in the caller's variable. Each
 * callback keeps a reference to that variable, which must therefore outlive the entry. A callback
 * that returns false makes the parser build its refusal from the entry's "takes" text.
 */
#include "common/shared_options.h"

#include <limits>
#include <string>

namespace tovira::tools {

Option seed_option(std::uint64_t& seed) {
    return {"--seed", "N", "loaf placement seed (default " + std::to_string(default_seed) + ")",
            "a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()),
            [&seed](std::string_view value) {
                const auto read = whole_number<std::uint64_t>(value);
                // Written only after a successful read, so a refused value leaves the earlier seed
                // in place.
                if (read) seed = *read;
                return read.has_value();
            }};
}

Option fps_option(int& fps) {
    return {"--fps", "N", "frames per second (default " + std::to_string(default_fps) + ")",
            "a whole number from 1 to " + std::to_string(max_fps), [&fps](std::string_view value) {
                const auto read = whole_number<int>(value);
                // Zero is refused because frame times divide by this number; 1000 passes and 1001
                // does not.
                if (!read || *read < 1 || *read > max_fps) return false;
                fps = *read;
                return true;
            }};
}

Option shaders_option(std::string& folder) {
    return {"--shaders", "DIR",
            "draw with DIR/vertex.glsl and DIR/fragment.glsl instead of the built-in texts,\n"
            "read as the demo's R key reads them; ones that cannot be read or built end it with\n"
            "status 2 and the reason",
            "a folder name", [&folder](std::string_view value) {
                folder = value;
                // An empty name would make load_scene_shaders choose the built-in texts, and the
                // parser lets "-" through as a value, so both are refused here.
                return !value.empty() && value != "-";
            }};
}

} // namespace tovira::tools
