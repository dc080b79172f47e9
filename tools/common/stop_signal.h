// Ctrl+C and SIGTERM as a request to stop: the tools check it between frames, clean up
// and exit with 128 + the signal's number.
#pragma once

namespace tovira::tools {

// Call before the GL context is made: SDL installs its own handlers only where it
// finds the default one.
void install_stop_signals();
// The signal that asked to stop, or 0.
int stop_signal();
inline int stop_status() { return 128 + stop_signal(); }

} // namespace tovira::tools
