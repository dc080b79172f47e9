/*
 * Turns SDL events into the program's own and drives one handler with them until it asks to exit.
 * Each pass delivers a NewIteration and then drains the queue. The loop never waits for input: an
 * empty queue starts the next pass at once, so any pacing must come from the handler.
 */
#include "platform/event_loop.h"

#include "fatal.h"

#include <SDL.h>

#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace tovira {
namespace {

// Never cleared, so a second loop is fatal even after the first is destroyed.
bool loop_created = false;

// On Linux the main thread's id equals the process id.
bool on_main_thread() { return syscall(SYS_gettid) == getpid(); }

std::optional<VirtualKey> virtual_key(SDL_Keycode code) {
    switch (code) {
    case SDLK_UNKNOWN: return std::nullopt;
    case SDLK_SPACE: return VirtualKey::Space;
    case SDLK_b: return VirtualKey::B;
    case SDLK_r: return VirtualKey::R;
    case SDLK_t: return VirtualKey::T;
    case SDLK_ESCAPE: return VirtualKey::Escape;
    default: return VirtualKey::Other;
    }
}

MouseButton mouse_button(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

Event translate_window_event(const SDL_WindowEvent& event, std::optional<DrawableSize> drawable) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: return RedrawRequested{};
    case SDL_WINDOWEVENT_CLOSE: return CloseRequested{};
    // SDL sends this for every size change, whether from the user or from a call.
    // SDL_WINDOWEVENT_RESIZED falls to the default, so one change is not reported twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (drawable) return Resized{drawable->width, drawable->height};
        // Without a drawable size, the event's own size stands in; it is in window units, which
        // can differ from pixels on a high-density display.
        return Resized{static_cast<std::uint32_t>(event.data1), static_cast<std::uint32_t>(event.data2)};
    default: return OtherEvent{};
    }
}

// Asks for the size when the event is taken from the queue, so it is the current size and may be
// newer than the event. A window that no longer exists gives nothing.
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

// Makes no SDL call itself; the drawable size comes in as an argument.
Event translate_event(const SDL_Event& event, std::optional<DrawableSize> drawable) {
    switch (event.type) {
    case SDL_QUIT: return CloseRequested{}; // also what SDL makes of SIGINT and SIGTERM
    case SDL_WINDOWEVENT: return translate_window_event(event.window, drawable);
    case SDL_KEYDOWN: // automatic repeats arrive as presses
    case SDL_KEYUP:
        return KeyboardInput{virtual_key(event.key.keysym.sym),
                             event.type == SDL_KEYDOWN ? ElementState::Pressed : ElementState::Released};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return MouseInput{mouse_button(event.button.button),
                          event.type == SDL_MOUSEBUTTONDOWN ? ElementState::Pressed : ElementState::Released};
    default: return OtherEvent{};
    }
}

EventLoop::EventLoop() {
    if (!on_main_thread()) fatal("the event loop must be created on the main thread");
    if (loop_created) fatal("the event loop can be created only once per process");
    loop_created = true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fatal(std::string("failed to start SDL video: ") + SDL_GetError());
}

EventLoop::~EventLoop() { SDL_Quit(); }

std::int32_t EventLoop::run(std::unique_ptr<EventHandler> handler) {
    ControlFlow control;
    StartCause cause = StartCause::Init;
    while (!control.exiting()) {
        handler->handle_event(NewIteration{cause}, control);
        cause = StartCause::Poll;
        SDL_Event sdl_event;
        // The exit test comes before the poll, so once the handler asks to exit no further event
        // is taken from the queue or delivered.
        while (!control.exiting() && SDL_PollEvent(&sdl_event)) {
            handler->handle_event(translate_event(sdl_event, drawable_size_of(sdl_event)), control);
        }
    }
    // Sent once, after the last pass. The handler is then destroyed before run returns, while SDL
    // is still running, so what it owns can be released before SDL_Quit. An exit requested here
    // cannot change the code already set.
    handler->handle_event(LoopDestroyed{}, control);
    handler.reset();
    return control.exit_code();
}

} // namespace tovira
