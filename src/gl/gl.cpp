/*
 * Expands one list of entry points into name strings, pointers that start at their stubs, and the
 * lookups of load_gl. A call made before loading therefore ends the process with the function's
 * name.
 */
#include "gl/gl.h"

#include "fatal.h"
#include "gl/entry_table.h"

#include <string>

namespace tovira {
namespace {

// A string literal cannot be a template argument; a named array can.
#define TOVIRA_GL(type, name) constexpr char name##_name[] = #name;
#include "gl/gl_functions.inl"
#undef TOVIRA_GL

} // namespace

#define TOVIRA_GL(type, name) type name = &entry_table::Stub<name##_name, type>::call;
#include "gl/gl_functions.inl"
#undef TOVIRA_GL

void entry_table::unresolved(const char* name) {
    fatal(std::string("OpenGL function ") + name + " was called but the driver does not provide it");
}

std::vector<std::string> load_gl(GlLookup lookup) {
    std::vector<std::string> missing;
#define TOVIRA_GL(type, name) entry_table::resolve<name##_name>(name, lookup, missing);
#include "gl/gl_functions.inl"
#undef TOVIRA_GL
    return missing;
}

} // namespace tovira
