/*
 * Makes shader compiles or program links look failed by pointing the loaded GL query functions at
 * fakes. Each constructor saves the current pointers and its destructor puts them back, so GL must
 * be loaded first and nested fakes must end in reverse order. Both kinds read one shared log, so
 * the latest one constructed decides the text.
 */
#include "fake_gl.h"

#include <algorithm>
#include <cstring>

namespace tovira {
namespace {

std::string fake_log;

// Like a driver: the reported length counts the NUL, and 0 means no log at all.
GLint reported_length() { return fake_log.empty() ? 0 : static_cast<GLint>(fake_log.size() + 1); }

// Truncates as GL does: with the log "abc" and size 3 it copies "ab", puts the NUL at index 2 and
// reports 2. A size of 0 leaves the buffer untouched.
void copy_log(GLsizei size, GLsizei* written, GLchar* out) {
    const GLsizei n = size <= 0 ? 0 : std::min<GLsizei>(size - 1, static_cast<GLsizei>(fake_log.size()));
    if (n > 0) std::memcpy(out, fake_log.data(), static_cast<std::size_t>(n));
    if (size > 0) out[n] = '\0';
    if (written) *written = n;
}

void APIENTRY fake_shader_iv(GLuint, GLenum name, GLint* value) {
    *value = name == GL_COMPILE_STATUS ? GL_FALSE : reported_length();
}
void APIENTRY fake_shader_log(GLuint, GLsizei size, GLsizei* written, GLchar* out) { copy_log(size, written, out); }
void APIENTRY fake_program_iv(GLuint, GLenum name, GLint* value) {
    *value = name == GL_LINK_STATUS ? GL_FALSE : reported_length();
}
void APIENTRY fake_program_log(GLuint, GLsizei size, GLsizei* written, GLchar* out) { copy_log(size, written, out); }

} // namespace

// The initializers save the real pointers before the body overwrites them.
FakeCompileFailure::FakeCompileFailure(std::string log) : saved_iv_(glGetShaderiv), saved_log_(glGetShaderInfoLog) {
    fake_log = std::move(log);
    glGetShaderiv = fake_shader_iv;
    glGetShaderInfoLog = fake_shader_log;
}

FakeCompileFailure::~FakeCompileFailure() {
    glGetShaderiv = saved_iv_;
    glGetShaderInfoLog = saved_log_;
}

FakeLinkFailure::FakeLinkFailure(std::string log) : saved_iv_(glGetProgramiv), saved_log_(glGetProgramInfoLog) {
    fake_log = std::move(log);
    glGetProgramiv = fake_program_iv;
    glGetProgramInfoLog = fake_program_log;
}

FakeLinkFailure::~FakeLinkFailure() {
    glGetProgramiv = saved_iv_;
    glGetProgramInfoLog = saved_log_;
}

} // namespace tovira
