// The OpenGL entry points the program calls, one pointer each, resolved by name once a
// context is current.
// They live in namespace tovira so they never clash with a driver's own symbols.
#pragma once

#include <GL/glcorearb.h>

#include <string>
#include <vector>

namespace tovira {

#define TOVIRA_GL(type, name) extern type name;
#include "gl/gl_functions.inl"
#undef TOVIRA_GL

using GlLookup = void* (*)(const char* name);

// Resolves every entry point through `lookup`, without verifying any. A name the
// lookup misses keeps a stub that ends the program naming the function when called,
// and is returned. The stub catches only what the lookup reports missing: some
// drivers (Mesa among them) return an address for any name, even one they do not
// implement, and a call through such an address is not caught.
std::vector<std::string> load_gl(GlLookup lookup);

} // namespace tovira
