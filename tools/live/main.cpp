// tovira-live: the demo from a folder's shader files, rebuilt on every save while it plays.
#include "common/option_table.h"
#include "live/live_options.h"
#include "live/start.h"

#include <cstdio>
#include <string_view>
#include <vector>

// Arguments that do not parse end the program with status 2 and the reason on stderr. Help and
// version go to stdout and end it with 0 before a player starts; otherwise the status is
// run_player's.
int main(int argc, char** argv) {
    using namespace tovira::live;
    // Leaves out the program's name; the views point into argv.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = parse_live_options(arguments);
    if (!parsed) {
        std::fprintf(stderr, "tovira-live: %s\n(see tovira-live --help)\n", parsed.error().c_str());
        return 2;
    }
    const LiveOptions& options = parsed.value();
    if (options.help) {
        std::fputs(live_usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(tovira::tools::version_text("tovira-live").c_str(), stdout);
        return 0;
    }
    return run_player(options);
}
