// The entry points from emscripten's WebGL 2 bindings, by name. This file sees the
// ES headers only, never the desktop ones that gl/gl.h includes.
#include "platform/gl_lookup.h"

#include "platform/web/glsl_es.h"

#include <webgl/webgl2.h>

#include <cstring>
#include <string>

namespace tovira {
namespace {

// Every text reaches WebGL as GLSL ES, the built-in ones and those R reloads alike.
void GL_APIENTRY es_shader_source(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    std::string text;
    for (GLsizei i = 0; i < count; ++i) {
        if (lengths && lengths[i] >= 0) {
            text.append(strings[i], static_cast<std::size_t>(lengths[i]));
        } else {
            text.append(strings[i]);
        }
    }
    const std::string es = to_glsl_es(text);
    const GLchar* es_text = es.c_str();
    glShaderSource(shader, 1, &es_text, nullptr);
}

struct Entry {
    const char* name;
    void* address;
};

const Entry entries[] = {
#define TOVIRA_GL(type, name) {#name, reinterpret_cast<void*>(&::name)},
#include "gl/gl_functions.inl"
#undef TOVIRA_GL
};

} // namespace

void* gl_lookup(const char* name) {
    if (std::strcmp(name, "glShaderSource") == 0) return reinterpret_cast<void*>(&es_shader_source);
    for (const Entry& entry : entries) {
        if (std::strcmp(entry.name, name) == 0) return entry.address;
    }
    return nullptr;
}

} // namespace tovira
