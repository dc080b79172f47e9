// Waking a thread from a system call that blocks, such as a write to a reader that has
// stalled, so that it can give up.
#pragma once

#include <thread>

namespace tovira::tools {

// The call returns with EINTR, or, when it blocks again, at the next interrupt. Windows
// has no signal for this: there it does nothing.
void interrupt_system_call(std::thread& thread);

} // namespace tovira::tools
