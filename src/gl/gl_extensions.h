// The OpenGL entry points only the tools, tests and benchmarks call, on top of the
// program's (gl.h); the program itself never links them.
#pragma once

#include "gl/gl.h"

#include <string>
#include <vector>

namespace tovira {

#define TOVIRA_GL(type, name) extern type name;
#include "gl/gl_extension_functions.inl"
#undef TOVIRA_GL

// As load_gl, for these entry points.
std::vector<std::string> load_gl_extensions(GlLookup lookup);

} // namespace tovira
