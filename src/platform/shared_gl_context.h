// A second OpenGL context that shares its objects with a window's, for a thread that
// builds programs while the window's context draws. Each backend that has threads
// implements it.
#pragma once

#include "platform/gl_window.h"
#include "platform_error.h"
#include "result.h"

#include <memory>
#include <optional>

namespace tovira {

class SharedGlContext {
  public:
    // On the window's thread, with the window's context current; it is current again
    // on return. An error where the system cannot share contexts.
    static Result<SharedGlContext, PlatformError> create(const GlWindow& window);
    SharedGlContext(SharedGlContext&& other) noexcept;
    SharedGlContext& operator=(SharedGlContext&& other) noexcept;
    SharedGlContext(const SharedGlContext&) = delete;
    SharedGlContext& operator=(const SharedGlContext&) = delete;
    // On the window's thread, once no thread has it current, before the window goes.
    ~SharedGlContext();

    // On the thread that uses it: makes it current there, or lets it go again.
    std::optional<PlatformError> make_current() const;
    void release() const;

    struct Native;

  private:
    explicit SharedGlContext(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

} // namespace tovira
