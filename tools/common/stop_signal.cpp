#include "common/stop_signal.h"

#include <csignal>

namespace tovira::tools {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void on_stop_signal(int signal) { received = signal; }

} // namespace

void install_stop_signals() {
#ifdef _WIN32
    // There a handler goes back to the default when it runs, as SA_RESETHAND does below.
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    // Ctrl+Break, which a parent can send to a child's process group alone.
    std::signal(SIGBREAK, on_stop_signal);
#else
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the process at once, for a stop that does not come.
    // The flags are bits; glibc spells SA_RESETHAND as an unsigned constant.
    action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int stop_signal() { return received; }

} // namespace tovira::tools
