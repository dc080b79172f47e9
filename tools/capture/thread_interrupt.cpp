#include "capture/thread_interrupt.h"

#ifndef _WIN32
#include <mutex>
#include <pthread.h>
#include <signal.h>
#endif

namespace tovira::tools {

#ifdef _WIN32

void interrupt_system_call(std::thread&) {}

#else

namespace {

extern "C" void on_interrupt(int) {}

// SIGURG is ignored by default, so one from elsewhere changes nothing, before or after.
// Without SA_RESTART the interrupted call fails with EINTR instead of going on.
void install_interrupt() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGURG, &action, nullptr);
}

} // namespace

void interrupt_system_call(std::thread& thread) {
    static std::once_flag installed;
    std::call_once(installed, install_interrupt);
    pthread_kill(thread.native_handle(), SIGURG);
}

#endif

} // namespace tovira::tools
