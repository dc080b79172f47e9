// How the process ends at once. Desktop backends use _Exit; a browser page needs
// its runtime's own exit, so each backend supplies this.
#pragma once

namespace tovira {

[[noreturn]] void end_process(int status);

} // namespace tovira
