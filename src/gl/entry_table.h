// What both entry-point tables (gl.cpp, gl_extensions.cpp) are made of: a stub per
// entry that names it when called unresolved, and the resolution of one entry.
#pragma once

#include "gl/gl.h"

#include <string>
#include <vector>

namespace tovira::entry_table {

[[noreturn]] void unresolved(const char* name);

// A stub with the exact signature of an entry point, so a call through an unresolved
// pointer reports the function instead of jumping to address zero.
template <const char* Name, typename Fn> struct Stub;
template <const char* Name, typename R, typename... Args> struct Stub<Name, R(APIENTRY*)(Args...)> {
    static R APIENTRY call(Args...) { unresolved(Name); }
};

// Points `entry` at what the lookup finds for `name`, or at the stub, noting the name missing.
template <const char* Name, typename Fn> void resolve(Fn& entry, GlLookup lookup, std::vector<std::string>& missing) {
    if (void* address = lookup(Name)) {
        entry = reinterpret_cast<Fn>(address);
    } else {
        entry = &Stub<Name, Fn>::call;
        missing.emplace_back(Name);
    }
}

} // namespace tovira::entry_table
