// In a page, ending means stopping the runtime: a plain _Exit inside a frame
// callback leaves the animation frames running.
#include "platform/process_end.h"

#include <emscripten/emscripten.h>

namespace tovira {

void end_process(int status) {
    emscripten_force_exit(status);
    __builtin_unreachable();
}

} // namespace tovira
