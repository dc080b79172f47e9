// The main window together with its OpenGL context. Each backend implements it.
#pragma once

#include "platform/event_loop.h"
#include "platform_error.h"
#include "result.h"
#include "surface.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tovira {

// Sizes are rounded to whole units by the SDL backend; the web backend takes only the title, as
// the page's canvas is the window.
struct WindowDescription {
    std::string title;
    double width = 0.0; // logical units
    double height = 0.0;
    bool resizable = true;
    bool decorated = true;
    bool visible = true;
    bool maximized = false;
    bool always_on_top = false;
};

// SDL splits colour_bits evenly over red, green and blue, so 24 asks for 8 each. The web backend
// looks only at whether the depth, stencil and multisample counts are above zero.
struct ContextRequest {
    int major = 3;
    int minor = 3;
    bool core_profile = true;
    bool debug = false;
    int swap_interval = 0;
    bool accelerated = true;
    int colour_bits = 24;
    int alpha_bits = 8;
    int depth_bits = 24;
    int stencil_bits = 8;
    bool double_buffer = true;
    int multisamples = 0;
    bool srgb_capable = true;
};

class GlWindow final : public Surface {
  public:
    // Needs a live loop, whose display() tells SDL which video driver will do. A failure comes
    // back as an error, with nothing left open.
    static Result<GlWindow, PlatformError> build(const WindowDescription& window, const ContextRequest& context,
                                                 const EventLoop& loop);
    // Leaves `other` without its Native: it may then only be destroyed or assigned to.
    GlWindow(GlWindow&& other) noexcept;
    GlWindow& operator=(GlWindow&& other) noexcept;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow() override; // destroys the context, then the window

    std::optional<PlatformError> make_current() const;
    std::optional<PlatformError> present() override; // swaps the buffers
    bool hide_cursor() const;
    void enter_borderless_fullscreen() const;
    void leave_fullscreen() const;
    bool is_fullscreen() const;
    // The size of the drawing area in pixels.
    std::pair<int, int> drawable_size() const;

    // The backend's own window and context, for the backend's other parts.
    struct Native;
    const Native& native() const { return *native_; }

  private:
    explicit GlWindow(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

} // namespace tovira
