// Compiling GLSL text into shader objects, and the error value of that work.
#pragma once

#include "gl_owner.h"
#include "result.h"
#include "shader_error.h"
#include "shader_file.h"

#include <string>
#include <string_view>

namespace tovira {

// What becomes of an object that failed to compile: the demo leaves it as GL made it; a
// builder that runs many times deletes it.
enum class FailedObject { Kept, Deleted };

class Shader {
  public:
    // Compiles `source` (its exact bytes, no terminator needed) as a shader of `kind`
    // (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER). On a compile failure the error
    // carries the info log, and the failed object is left alive as GL made it.
    static Result<Shader, ShaderError> from_source(std::string_view source, GLenum kind,
                                                   FailedObject failed = FailedObject::Kept);
    // Reads the whole file, which must be UTF-8, and compiles it unchanged.
    static Result<Shader, ShaderError> from_file(const std::string& path, GLenum kind);
    // A file's bytes as read, which must be UTF-8, compiled unchanged.
    static Result<Shader, ShaderError> from_file_contents(std::string_view bytes, GLenum kind,
                                                          FailedObject failed = FailedObject::Kept);

    GLuint id() const { return object_.id(); }

  private:
    explicit Shader(GLuint id) : object_(id) {}
    ShaderObject object_;
};

} // namespace tovira
