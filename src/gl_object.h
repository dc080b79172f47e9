// One move-only owner per kind of GL object: it deletes its object when destroyed.
#pragma once

#include "platform/gl.h"

#include <utility>

namespace tovira {

// Holds one GL name, with 0 for empty. Deleter is default-constructed for each delete, so it can
// carry no state. A context owning the name must be current whenever a non-empty owner is reset,
// assigned over or destroyed.
template <typename Deleter> class GlObject {
  public:
    GlObject() = default;
    explicit GlObject(GLuint id) : id_(id) {}
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        // Without this check a self-move would delete the object and leave the owner empty.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { reset(); }

    // Lends the name; the owner still deletes it.
    GLuint id() const { return id_; }
    void reset() {
        if (id_ != 0) Deleter{}(id_);
        // Zeroed so that the destructor does not delete again: after a reset of name 7, the next
        // one finds 0 and makes no call.
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

struct DeleteShader {
    void operator()(GLuint id) const { glDeleteShader(id); }
};
struct DeleteProgram {
    // GL keeps a program that is still current until another replaces it.
    void operator()(GLuint id) const { glDeleteProgram(id); }
};
struct DeleteBuffer {
    // The call takes a count and an array; the parameter's address serves as an array of one.
    void operator()(GLuint id) const { glDeleteBuffers(1, &id); }
};
struct DeleteVertexArray {
    void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); }
};
struct DeleteFramebuffer {
    void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); }
};
struct DeleteTexture {
    void operator()(GLuint id) const { glDeleteTextures(1, &id); }
};

using ShaderObject = GlObject<DeleteShader>;
using ProgramObject = GlObject<DeleteProgram>;
using Buffer = GlObject<DeleteBuffer>;
using VertexArray = GlObject<DeleteVertexArray>;
using Framebuffer = GlObject<DeleteFramebuffer>;
using Texture = GlObject<DeleteTexture>;

// A fence in the GL command stream; sync objects are pointers, not names, so they get their own owner.
class Fence {
  public:
    Fence() = default;
    explicit Fence(GLsync sync) : sync_(sync) {}
    // The source is left null, so just one Fence deletes the sync object.
    Fence(Fence&& other) noexcept : sync_(std::exchange(other.sync_, nullptr)) {}
    Fence& operator=(Fence&& other) noexcept {
        if (this != &other) {
            reset();
            sync_ = std::exchange(other.sync_, nullptr);
        }
        return *this;
    }
    Fence(const Fence&) = delete;
    Fence& operator=(const Fence&) = delete;
    ~Fence() { reset(); }

    GLsync get() const { return sync_; }
    void reset() {
        if (sync_) glDeleteSync(sync_);
        sync_ = nullptr;
    }

  private:
    GLsync sync_ = nullptr;
};

} // namespace tovira
