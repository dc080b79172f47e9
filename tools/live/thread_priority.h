// The build worker runs below the picture's threads: on software GL the window's frames
// and a compile share the same cores, and the frames must keep their pace.
#pragma once

namespace tovira::live {

// For the calling thread; where the system refuses, it stays as it was.
void lower_this_thread_priority();

} // namespace tovira::live
