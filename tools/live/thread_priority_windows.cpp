/*
 * Lowers the calling thread one step below normal; a refusal is ignored.
 */
#include "live/thread_priority.h"

#include <windows.h>

namespace tovira::live {

void lower_this_thread_priority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }

} // namespace tovira::live
