// Linking shaders into a program, and setting its uniforms by name.
#pragma once

#include "gl_owner.h"
#include "result.h"
#include "shader.h"

#include <span>
#include <string>
#include <string_view>

namespace tovira {

class Program {
  public:
    // Takes both shaders and deletes them once linked. A failed link ends the
    // program with the link log; it never returns.
    static Program link(Shader vertex, Shader fragment);
    // The same link, but a failure is the whole link log (made UTF-8), and the failed
    // object is deleted.
    static Result<Program, std::string> try_link(Shader vertex, Shader fragment);

    GLuint id() const { return object_.id(); }
    // Lets go of a program that died with its context, without deleting it.
    void abandon() { object_.abandon(); }

  private:
    explicit Program(GLuint id) : object_(id) {}
    ProgramObject object_;
};

// None of these makes the program current: the caller calls glUseProgram first.
// A name the program does not use is passed on as location -1, which GL ignores.
void set_float(const Program& program, std::string_view name, float value);
void set_vec2(const Program& program, std::string_view name, float x, float y);
void set_vec3(const Program& program, std::string_view name, float x, float y, float z);
// `values` holds whole vectors, x, y, z and w of each in turn; any other count is fatal.
void set_vec4_array(const Program& program, std::string_view name, std::span<const float> values);

} // namespace tovira
