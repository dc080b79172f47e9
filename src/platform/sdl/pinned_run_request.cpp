/*
 * Always answers with no pinned run, so the desktop plays live.
 */
#include "platform/pinned_run_request.h"

namespace tovira {

std::optional<PinnedRun> requested_pinned_run() { return std::nullopt; }

} // namespace tovira
