// The page's query asks for a pinned run with ?capture=T&seed=S, and optionally &fps=F
// (60 unless given): the first frame at or after T seconds, where tovira-capture --from T starts.
#include "platform/pinned_run_request.h"

#include "shots.h"

#include <emscripten/emscripten.h>

#include <cmath>

namespace tovira {
namespace {

// clang-format off
EM_JS(double, query_number, (const char* name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null || value.length === 0 ? NaN : Number(value);
});
// clang-format on

} // namespace

std::optional<PinnedRun> requested_pinned_run() {
    const double seconds = query_number("capture");
    if (!std::isfinite(seconds) || seconds < 0.0) return std::nullopt;
    PinnedRun run;
    const double seed = query_number("seed");
    if (std::isfinite(seed) && seed >= 0.0 && seed < 0x1p64) run.seed = static_cast<std::uint64_t>(seed);
    const double fps = query_number("fps");
    if (std::isfinite(fps) && fps >= 1.0 && fps <= 1000.0) run.fps = static_cast<int>(fps);
    run.last_frame = first_frame_at(seconds, run.fps);
    return run;
}

} // namespace tovira
