// One capture from parsed options to the exit status: the demo drawn frame by frame,
// read back asynchronously, encoded on workers and written in order.
#pragma once

#include "capture/capture_options.h"

namespace tovira::tools {

// The process's exit status: 0, 1 after an error (printed), 128 + the signal after a stop.
int run_capture(const CaptureOptions& options);

} // namespace tovira::tools
