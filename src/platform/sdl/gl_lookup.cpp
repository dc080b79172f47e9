/*
 * Looks names up through SDL, which needs a current context first.
 */
#include "platform/gl_lookup.h"

#include <SDL.h>

namespace tovira {

void* gl_lookup(const char* name) { return SDL_GL_GetProcAddress(name); }

} // namespace tovira
