// One capture from parsed options to the exit status: the demo drawn frame by frame,
// read back asynchronously, encoded on workers and written in order.
#pragma once

#include "capture/capture_options.h"
#include "common/scene_shaders.h"

namespace tovira::tools {

// The process's exit status: 0, 1 after an error (printed), 2 for frames larger than this
// GL draws or shaders that do not build, 128 + the signal after a stop.
int run_capture(const CaptureOptions& options, const SceneShaders& shaders);

// Prints why the options are refused, and where to look; the status, 2.
int refuse_options(const std::string& reason);
// Prints why the --shaders folder cannot be read or built; the status, 2.
int refuse_shaders(const std::string& reason);

} // namespace tovira::tools
