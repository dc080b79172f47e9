#include "gl/gl.h"

#include "fatal.h"

#include <cstddef>
#include <string>

namespace tovira {
namespace {

enum class GlIndex : std::size_t {
#define TOVIRA_GL(type, name) name,
#include "gl/gl_functions.inl"
#undef TOVIRA_GL
};

constexpr const char* gl_names[] = {
#define TOVIRA_GL(type, name) #name,
#include "gl/gl_functions.inl"
#undef TOVIRA_GL
};

[[noreturn]] void unresolved(GlIndex index) {
    fatal(std::string("OpenGL function ") + gl_names[static_cast<std::size_t>(index)] +
          " was called but the driver does not provide it");
}

// A stub with the exact signature of each entry point, so a call through an
// unresolved pointer reports the function instead of jumping to address zero.
template <GlIndex Index, typename Fn> struct Stub;
template <GlIndex Index, typename R, typename... Args> struct Stub<Index, R(APIENTRY*)(Args...)> {
    static R APIENTRY call(Args...) { unresolved(Index); }
};

} // namespace

#define TOVIRA_GL(type, name) type name = &Stub<GlIndex::name, type>::call;
#include "gl/gl_functions.inl"
#undef TOVIRA_GL

std::vector<std::string> load_gl(GlLookup lookup) {
    std::vector<std::string> missing;
#define TOVIRA_GL(type, name)                                                                      \
    if (void* address = lookup(#name)) {                                                           \
        name = reinterpret_cast<type>(address);                                                    \
    } else {                                                                                       \
        name = &Stub<GlIndex::name, type>::call;                                                   \
        missing.emplace_back(#name);                                                               \
    }
#include "gl/gl_functions.inl"
#undef TOVIRA_GL
    return missing;
}

} // namespace tovira
