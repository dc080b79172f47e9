/*
 * Builds a second entry-point table from its own list, with the same stubs and resolution as
 * load_gl. The tables load separately: filling one leaves the other's pointers as they were.
 */
#include "gl/gl_extensions.h"

#include "gl/entry_table.h"

namespace tovira {
namespace {

#define TOVIRA_GL(type, name) constexpr char name##_name[] = #name;
#include "gl/gl_extension_functions.inl"
#undef TOVIRA_GL

} // namespace

#define TOVIRA_GL(type, name) type name = &entry_table::Stub<name##_name, type>::call;
#include "gl/gl_extension_functions.inl"
#undef TOVIRA_GL

std::vector<std::string> load_gl_extensions(GlLookup lookup) {
    std::vector<std::string> missing;
#define TOVIRA_GL(type, name) entry_table::resolve<name##_name>(name, lookup, missing);
#include "gl/gl_extension_functions.inl"
#undef TOVIRA_GL
    return missing;
}

} // namespace tovira
