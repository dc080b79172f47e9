/*
 * Links two compiled shaders into a GL program and sets its uniforms by name. Both link functions
 * share one attach-and-link step and part ways on failure: one returns the log as an error, the
 * other ends the process with it. The setters write to the program currently in use, so the
 * program passed to them must already be bound with glUseProgram.
 */
#include "program.h"

#include "fatal.h"
#include "utf8.h"

#include <cstring>
#include <string>

namespace tovira {
namespace {

// The view may lack a terminating null, which GL needs, hence the copy. A name with no active
// uniform gives -1, and the glUniform calls silently ignore that location.
GLint location(const Program& program, std::string_view name) {
    const std::string terminated(name);
    return glGetUniformLocation(program.id(), terminated.c_str());
}

[[noreturn]] void link_failed(GLuint id) {
    // Zero-filled, so the text is empty if GL writes nothing; a longer log is cut to 511 bytes.
    char log[512] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    const std::string_view text(log, strnlen(log, sizeof log - 1));
    if (const auto error = check_utf8(text)) fatal("ShaderInfoLog not valid utf8: " + error->describe());
    fatal(text);
}

GLuint linked(const Shader& vertex, const Shader& fragment) {
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertex.id());
    glAttachShader(id, fragment.id());
    glLinkProgram(id);
    return id;
}

bool link_status(GLuint id) {
    GLint status = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

} // namespace

Result<Program, std::string> Program::try_link(Shader vertex, Shader fragment) {
    const GLuint id = linked(vertex, fragment);
    if (link_status(id)) return Program(id);
    ProgramObject failed(id);
    GLint length = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(id, length, &written, log.data());
    // GL's reported length includes the null but the written count does not: 21 reported leaves 20
    // characters.
    log.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return decode_utf8_lossy(log);
}

Program Program::link(Shader vertex, Shader fragment) {
    const GLuint id = linked(vertex, fragment);
    if (!link_status(id)) link_failed(id);
    // The fragment shader is deleted first, then the vertex shader; neither is detached.
    { [[maybe_unused]] const Shader done = std::move(fragment); }
    { [[maybe_unused]] const Shader done = std::move(vertex); }
    return Program(id);
}

void set_float(const Program& program, std::string_view name, float value) {
    glUniform1f(location(program, name), value);
}

void set_vec2(const Program& program, std::string_view name, float x, float y) {
    glUniform2f(location(program, name), x, y);
}

void set_vec3(const Program& program, std::string_view name, float x, float y, float z) {
    glUniform3f(location(program, name), x, y, z);
}

void set_vec4_array(const Program& program, std::string_view name, std::span<const float> values) {
    if (values.size() % 4 != 0) {
        fatal("set_vec4_array: " + std::to_string(values.size()) + " floats are not whole vectors of four");
    }
    // The count is in vectors, not floats: 8 floats give 2.
    glUniform4fv(location(program, name), static_cast<GLsizei>(values.size() / 4), values.data());
}

} // namespace tovira
