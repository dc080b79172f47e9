// Whether the platform asks for a pinned run (see pinned_run.h) instead of the live
// one. Only the web page does, for its tests; the desktop program takes no arguments.
#pragma once

#include "pinned_run.h"

#include <optional>

namespace tovira {

std::optional<PinnedRun> requested_pinned_run();

} // namespace tovira
