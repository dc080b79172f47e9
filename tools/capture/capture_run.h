// One capture from parsed options to the exit status: the demo drawn frame by frame,
// read back asynchronously, encoded on workers and written in order.
#pragma once

#include "capture/capture_options.h"

namespace tovira::tools {

// The process's exit status: 0, 1 after an error (printed), 2 for frames larger than this
// GL draws, 128 + the signal after a stop.
int run_capture(const CaptureOptions& options);

// Prints why the options are refused, and where to look; the status, 2.
int refuse_options(const std::string& reason);

} // namespace tovira::tools
