// The page's canvas with a WebGL 2 context.
#include "platform/gl_window.h"

#include "platform/web/page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>
#include <utility>

namespace tovira {
namespace {

// clang-format off
EM_JS(void, set_document_title, (const char* title), { document.title = UTF8ToString(title); });

EM_JS(void, hide_canvas_cursor, (), { document.getElementById('canvas').style.cursor = 'none'; });

// Browsers grant full screen only inside a user's gesture, such as the Play click;
// without one nothing is asked, so nothing is refused.
EM_JS(void, request_page_fullscreen, (), {
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    var page = document.documentElement;
    if (page.requestFullscreen) page.requestFullscreen().catch(function() {});
});
// clang-format on

} // namespace

struct GlWindow::Native {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

    explicit Native(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c) : context(c) {}
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native() { emscripten_webgl_destroy_context(context); }
};

// The page's canvas is the window: the description gives only its title. The
// context request maps onto WebGL's attributes where WebGL has them.
Result<GlWindow, PlatformError> GlWindow::build(const WindowDescription& description, const ContextRequest& request,
                                                const EventLoop&) {
    set_document_title(description.title.c_str());
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The fades write alpha; an alpha channel would let the page show through.
    attributes.alpha = false;
    attributes.depth = request.depth_bits > 0;
    attributes.stencil = request.stencil_bits > 0;
    attributes.antialias = request.multisamples > 0;
    attributes.preserveDrawingBuffer = false;
    // A software renderer is what a machine without a GPU has; it draws the same.
    attributes.failIfMajorPerformanceCaveat = false;
    attributes.enableExtensionsByDefault = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas_selector, &attributes);
    if (context <= 0) {
        return PlatformError{"the page could not make a WebGL 2 context (error " + std::to_string(context) +
                             "): this browser offers none here; turn on WebGL or hardware acceleration in its "
                             "settings, or try another browser"};
    }
    // The desktop window reports its size once it shows; the canvas does so here.
    fit_drawing_buffer();
    post_event(drawing_buffer());
    return GlWindow(std::make_unique<Native>(context));
}

GlWindow::GlWindow(std::unique_ptr<Native> native) : native_(std::move(native)) {}
GlWindow::GlWindow(GlWindow&& other) noexcept = default;
GlWindow& GlWindow::operator=(GlWindow&& other) noexcept = default;
GlWindow::~GlWindow() = default;

std::optional<PlatformError> GlWindow::make_current() const {
    const EMSCRIPTEN_RESULT result = emscripten_webgl_make_context_current(native_->context);
    if (result != EMSCRIPTEN_RESULT_SUCCESS) {
        return PlatformError{"making the WebGL context current failed (" + std::to_string(result) + ")"};
    }
    return std::nullopt;
}

// The browser shows the drawing buffer when the animation frame's callback returns.
std::optional<PlatformError> GlWindow::present() { return std::nullopt; }

bool GlWindow::hide_cursor() const {
    hide_canvas_cursor();
    return true;
}

void GlWindow::enter_borderless_fullscreen() const { request_page_fullscreen(); }

} // namespace tovira
