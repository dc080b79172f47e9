#include "platform/shared_gl_context.h"

#include "platform/sdl/gl_window_native.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace tovira {

// The context is made on a hidden window of its own: a window's surface may be current
// on one thread only (EGL), and WGL needs a device context to make one current.
struct SharedGlContext::Native : SdlWindowContext {
    Native(SDL_Window* w, SDL_GLContext c) : SdlWindowContext(w, c, false) {}
};

namespace {

PlatformError sdl_error(const char* what) { return PlatformError{std::string(what) + ": " + SDL_GetError()}; }

} // namespace

Result<SharedGlContext, PlatformError> SharedGlContext::create(const GlWindow& owner) {
    const GlWindow::Native& main = owner.native();
    // The window's own attributes are still set, so the pixel formats match.
    SDL_Window* window = SDL_CreateWindow("tovira shared context", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1,
                                          1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return sdl_error("creating the shared context's window");
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    PlatformError error = sdl_error("creating a shared OpenGL context");
    if (SDL_GL_MakeCurrent(main.window, main.context) != 0) error = sdl_error("making the window's context current");
    else if (context) return SharedGlContext(std::make_unique<Native>(window, context));
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return error;
}

SharedGlContext::SharedGlContext(std::unique_ptr<Native> native) : native_(std::move(native)) {}
SharedGlContext::SharedGlContext(SharedGlContext&& other) noexcept = default;
SharedGlContext& SharedGlContext::operator=(SharedGlContext&& other) noexcept = default;
SharedGlContext::~SharedGlContext() = default;

std::optional<PlatformError> SharedGlContext::make_current() const {
    if (SDL_GL_MakeCurrent(native_->window, native_->context) != 0) return sdl_error("making the shared context current");
    return std::nullopt;
}

void SharedGlContext::release() const { SDL_GL_MakeCurrent(native_->window, nullptr); }

} // namespace tovira
