#include "live/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tovira::live {

// Linux keeps a nice value per thread, addressed by its thread id.
void lower_this_thread_priority() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}

} // namespace tovira::live
