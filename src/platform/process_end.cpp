// The desktop way to end at once: no destructors, no atexit handlers.
#include "platform/process_end.h"

#include <cstdlib>

namespace tovira {

void end_process(int status) { std::_Exit(status); }

} // namespace tovira
