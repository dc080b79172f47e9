#include "platform/event_loop.h"

#include "fatal.h"
#include "platform/web/event_translation.h"
#include "platform/web/page.h"
#include "platform/web/shader_fetch.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

namespace tovira {
namespace {

bool loop_created = false;

// In a page, ending means stopping the runtime: a plain _Exit inside a frame callback
// leaves the animation frames running.
void force_exit(int status) { emscripten_force_exit(status); }

struct Running {
    std::unique_ptr<EventHandler> handler;
    ControlFlow control;
    StartCause cause = StartCause::Init;
};

// The page's keys, like the desktop's: presses (repeats too) and releases. Keys the
// program does not use stay with the browser, for its own shortcuts.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*) {
    const std::optional<VirtualKey> key = virtual_key(event->key);
    // The reload reads the files during this key's frame; only here may the page
    // fetch them while the program waits.
    if (key == VirtualKey::R) fetch_shader_files();
    post_event(KeyboardInput{key, type == EMSCRIPTEN_EVENT_KEYDOWN ? ElementState::Pressed : ElementState::Released});
    return key && *key != VirtualKey::Other;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*) {
    post_event(MouseInput{mouse_button(event->button),
                          type == EMSCRIPTEN_EVENT_MOUSEDOWN ? ElementState::Pressed : ElementState::Released});
    return false;
}

void follow_canvas_size() {
    if (fit_drawing_buffer()) post_event(drawing_buffer());
}

EM_BOOL on_resize(int, const EmscriptenUiEvent*, void*) {
    follow_canvas_size();
    return false;
}

EM_BOOL on_fullscreen_change(int, const EmscriptenFullscreenChangeEvent*, void*) {
    follow_canvas_size();
    return false;
}

Running& running() {
    static Running state;
    return state;
}

[[noreturn]] void finish(Running& state) {
    emscripten_cancel_main_loop();
    state.handler->handle_event(LoopDestroyed{}, state.control);
    state.handler.reset();
    end_process(state.control.exit_code());
}

// One iteration per animation frame: the new iteration, then what the page raised since.
void iterate(void*) {
    Running& state = running();
    state.handler->handle_event(NewIteration{state.cause}, state.control);
    state.cause = StartCause::Poll;
    while (!state.control.exiting()) {
        std::optional<Event> event = take_event();
        if (!event) break;
        state.handler->handle_event(*event, state.control);
    }
    if (state.control.exiting()) finish(state);
}

} // namespace

EventLoop::EventLoop(Display display) : display_(display) {
    set_process_end(&force_exit);
    if (!emscripten_is_main_browser_thread()) fatal("the event loop must be created on the main thread");
    if (loop_created) fatal("the event loop can be created only once per process");
    loop_created = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, &on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, &on_key);
    emscripten_set_mousedown_callback(canvas_selector, nullptr, true, &on_mouse);
    emscripten_set_mouseup_callback(canvas_selector, nullptr, true, &on_mouse);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, &on_resize);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, &on_fullscreen_change);
}

EventLoop::~EventLoop() = default;

// The browser calls each iteration; this call never returns, and the loop ends the
// process itself once the handler asks to exit.
std::int32_t EventLoop::run(std::unique_ptr<EventHandler> handler) {
    running().handler = std::move(handler);
    emscripten_set_main_loop_arg(&iterate, nullptr, 0, true);
    return 0;
}

} // namespace tovira
