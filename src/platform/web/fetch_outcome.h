// How a fetch of a shader file ended, and what R then reports: pure, testable natively.
#pragma once

#include "shader_error.h"

namespace tovira {

// A request that takes longer than this is given up.
inline constexpr int shader_fetch_timeout_seconds = 10;

// The numbers the page's fetch hands back.
enum class FetchOutcome : int { Body = 0, HttpError = 1, TimedOut = 2, NetworkError = 3, TooLarge = 4 };

// The reason a file could not be read, worded as R words it for a file on disk: a 404
// is a missing file, as the desktop reports one. `status` is the HTTP status.
ShaderError fetch_failure(FetchOutcome outcome, int status);

} // namespace tovira
