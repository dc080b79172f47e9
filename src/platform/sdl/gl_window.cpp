/*
 * Opens a window with an OpenGL context through SDL and carries out the operations on it.
 * GlWindow::build starts SDL's video, sets the context attributes, then creates the window and the
 * context, trying again without sRGB if the first attempt asked for it and failed. On success the
 * Native object owns the window, the context and the video start, and its destructor undoes all
 * three; on failure build undoes them itself and returns the error. The remaining methods act on
 * that Native, so they must not be called on a GlWindow that has been moved from.
 */
#include "platform/gl_window.h"

#include "platform/sdl/gl_window_native.h"

#include <SDL.h>

#include <cmath>
#include <string_view>
#include <utility>

namespace tovira {
namespace {

// These attributes are global to SDL and are read when a window or context is created, so they
// must be set before both. The reset keeps values from an earlier attempt from carrying over.
void set_context_attributes(const ContextRequest& request, bool srgb) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        request.core_profile ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, request.debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, request.accelerated ? 1 : 0);
    // Integer division: 24 colour bits give 8 per channel, and 16 would give 5.
    const int channel_bits = request.colour_bits / 3;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel_bits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel_bits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel_bits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alpha_bits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depth_bits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencil_bits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, request.double_buffer ? 1 : 0);
    // Samples count only with a multisample buffer: 4 samples ask for one buffer, 0 for none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.multisamples);
    SDL_GL_SetAttribute(SDL_GL_STEREO, 0);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, srgb ? 1 : 0);
}

Uint32 window_flags(const WindowDescription& window) {
    // With high DPI allowed, the drawing area can have more pixels than the window's logical size,
    // which is why drawable_size asks SDL separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= window.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (window.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!window.decorated) flags |= SDL_WINDOW_BORDERLESS;
    if (window.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (window.always_on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

PlatformError sdl_error(const char* what) { return PlatformError{std::string(what) + ": " + SDL_GetError()}; }

// Without a display SDL falls back to drivers that show nothing; the demo would then
// play to no one. Only the headless tools' context may use them.
bool shows_windows(std::string_view driver) { return driver != "offscreen" && driver != "dummy"; }

std::optional<PlatformError> start_video(Display display) {
#ifndef _WIN32
    // On Windows that driver has no GL: a hidden window on the default one serves there.
    if (display == Display::Headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#endif
    // SDL picks its video driver during this call, so the hint above has to come first.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sdl_error("starting SDL video");
    // Copied while video is running, because the message below is put together after video has
    // been shut down.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (display == Display::Windowed && !shows_windows(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return PlatformError{"no display to show a window on (SDL could start only its \"" + driver +
                             "\" video driver)"};
    }
    return std::nullopt;
}

} // namespace

Result<GlWindow, PlatformError> GlWindow::build(const WindowDescription& description, const ContextRequest& request,
                                                const EventLoop& loop) {
    if (auto error = start_video(loop.display())) return std::move(*error);
    // Rounds to the nearest whole unit, halves away from zero: 1279.5 becomes 1280.
    const int width = static_cast<int>(std::lround(description.width));
    const int height = static_cast<int>(std::lround(description.height));
    // An sRGB-capable framebuffer is asked for, not required: without one the
    // program draws the same, since it never turns sRGB conversion on.
    for (bool srgb : {request.srgb_capable, false}) {
        // A failed attempt with srgb true goes on to the second pass; one with srgb false returns
        // at once. A request without sRGB is therefore tried only once. The window is made anew
        // for each attempt, since its pixel format depends on these attributes.
        set_context_attributes(request, srgb);
        SDL_Window* window = SDL_CreateWindow(description.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                              SDL_WINDOWPOS_UNDEFINED, width, height, window_flags(description));
        if (!window) {
            if (srgb) continue;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return sdl_error("creating the window");
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            // The text is taken before the window is destroyed, as later SDL calls may replace it.
            PlatformError error = sdl_error("creating the OpenGL context");
            SDL_DestroyWindow(window);
            if (srgb) continue;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return error;
        }
        // Without swap control (Xvfb, some drivers) this fails and frames are
        // paced by the driver; that is acceptable.
        SDL_GL_SetSwapInterval(request.swap_interval);
        // Native's destructor now ends the video subsystem, so this path must not do so as well.
        return GlWindow(std::make_unique<Native>(window, context));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return PlatformError{"no window could be created"};
}

// The constructor, the moves and the destructor are defined here because the header only declares
// Native, and unique_ptr needs the complete type to delete it.
GlWindow::GlWindow(std::unique_ptr<Native> native) : native_(std::move(native)) {}
GlWindow::GlWindow(GlWindow&& other) noexcept = default;
GlWindow& GlWindow::operator=(GlWindow&& other) noexcept = default;
GlWindow::~GlWindow() = default;

std::optional<PlatformError> GlWindow::make_current() const {
    if (SDL_GL_MakeCurrent(native_->window, native_->context) != 0) return sdl_error("making the context current");
    return std::nullopt;
}

// SDL2 does not report a failed swap, so there is no error to pass on here.
std::optional<PlatformError> GlWindow::present() {
    SDL_GL_SwapWindow(native_->window);
    return std::nullopt;
}

// SDL_ShowCursor returns the cursor state, 0 for hidden, or a negative number on failure.
bool GlWindow::hide_cursor() const { return SDL_ShowCursor(SDL_DISABLE) >= 0; }

void GlWindow::enter_borderless_fullscreen() const {
    // The desktop variant covers the screen at its present resolution instead of switching the
    // video mode.
    SDL_SetWindowFullscreen(native_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GlWindow::leave_fullscreen() const { SDL_SetWindowFullscreen(native_->window, 0); }

std::pair<int, int> GlWindow::drawable_size() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(native_->window, &width, &height);
    return {width, height};
}

bool GlWindow::is_fullscreen() const {
    // SDL's desktop mask includes the plain fullscreen bit, so a window in exclusive fullscreen
    // would count too.
    return (SDL_GetWindowFlags(native_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

} // namespace tovira
