// The scene's GPU objects, owned together: the program and the full-screen quad.
#pragma once

#include "gl_owner.h"
#include "program.h"

namespace tovira {

// Deleted in reverse order of the fields: the quad's buffer, its vertex array, then
// the program. The owner must delete them while their context still exists.
struct GpuObjects {
    Program program;
    VertexArray quad_vertex_array;
    Buffer quad_vertex_buffer;
};

} // namespace tovira
