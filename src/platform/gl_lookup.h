// Resolves an OpenGL entry point by name through the current context: the lookup
// that load_gl takes. Each backend implements it.
#pragma once

namespace tovira {

void* gl_lookup(const char* name);

} // namespace tovira
