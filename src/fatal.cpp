#include "fatal.h"

#include "platform/process_end.h"

#include <cstdio>

namespace tovira {

void fatal(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    end_process(fatal_exit_status);
}

} // namespace tovira
