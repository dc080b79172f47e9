#include "platform/event_loop.h"

#include "fatal.h"
#include "platform/sdl/event_translation.h"
#include "platform/sdl/failure_box.h"
#include "platform/sdl/native_event_hook.h"

#include <SDL.h>

#include <string>
#include <thread>

namespace tovira {
namespace {

bool loop_created = false;
NativeEventHook native_event_hook = nullptr;

// Static initialisation runs on the main thread, before main.
const std::thread::id main_thread = std::this_thread::get_id();

bool on_main_thread() { return std::this_thread::get_id() == main_thread; }

std::optional<DrawableSize> drawable_size_of(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return std::nullopt;
    SDL_Window* window = SDL_GetWindowFromID(event.window.windowID);
    if (!window) return std::nullopt;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return DrawableSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

} // namespace

void set_native_event_hook(NativeEventHook hook) { native_event_hook = hook; }

// Video starts with the first window (see gl_window.cpp), so that a missing display
// is reported where the window is built.
EventLoop::EventLoop(Display display) : display_(display) {
    if (!on_main_thread()) fatal("the event loop must be created on the main thread");
    if (loop_created) fatal("the event loop can be created only once per process");
    loop_created = true;
    // The demo's user may see no standard error; the tools are always run from a console.
    if (display == Display::Windowed) set_failure_notice(&show_failure_box);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) fatal(std::string("failed to start SDL events: ") + SDL_GetError());
}

EventLoop::~EventLoop() { SDL_Quit(); }

std::int32_t EventLoop::run(std::unique_ptr<EventHandler> handler) {
    ControlFlow control;
    StartCause cause = StartCause::Init;
    while (!control.exiting()) {
        handler->handle_event(NewIteration{cause}, control);
        cause = StartCause::Poll;
        SDL_Event sdl_event;
        while (!control.exiting() && SDL_PollEvent(&sdl_event)) {
            if (native_event_hook) native_event_hook(sdl_event);
            handler->handle_event(translate_event(sdl_event, drawable_size_of(sdl_event)), control);
        }
    }
    handler->handle_event(LoopDestroyed{}, control);
    handler.reset();
    return control.exit_code();
}

} // namespace tovira
