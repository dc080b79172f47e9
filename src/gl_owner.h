// One move-only owner per kind of GL object: it deletes its object when destroyed.
// The kinds only the tools make are in tools/common/offscreen_gl_owners.h.
#pragma once

#include "gl/gl.h"

#include <utility>

namespace tovira {

// Most objects are names (GLuint); a sync object is a pointer (GLsync).
template <typename Deleter, typename Handle = GLuint> class GlObject {
  public:
    GlObject() = default;
    explicit GlObject(Handle id) : id_(id) {}
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, Handle{})) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, Handle{});
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { reset(); }

    Handle id() const { return id_; }
    void reset() {
        if (id_ != Handle{}) Deleter{}(id_);
        id_ = Handle{};
    }
    // Lets go of an object that died with its context, without a delete call.
    void abandon() { id_ = Handle{}; }

  private:
    Handle id_{};
};

struct DeleteShader {
    void operator()(GLuint id) const { glDeleteShader(id); }
};
struct DeleteProgram {
    void operator()(GLuint id) const { glDeleteProgram(id); }
};
struct DeleteBuffer {
    void operator()(GLuint id) const { glDeleteBuffers(1, &id); }
};
struct DeleteVertexArray {
    void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); }
};

using ShaderObject = GlObject<DeleteShader>;
using ProgramObject = GlObject<DeleteProgram>;
using Buffer = GlObject<DeleteBuffer>;
using VertexArray = GlObject<DeleteVertexArray>;

} // namespace tovira
