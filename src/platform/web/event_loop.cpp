#include "platform/event_loop.h"

#include "fatal.h"
#include "platform/web/event_translation.h"
#include "platform/web/page.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include <cstdint>
#include <new>
#include <string>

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

// A lost context that the browser has not given back by then ends the program.
constexpr int context_wait_seconds = 5;
std::uintptr_t context_losses = 0;
bool context_lost = false;

// The page's keys, like the desktop's: presses (repeats too) and releases. Keys the
// program does not use, and any key with Ctrl, Alt or Meta held, stay with the browser
// for its own shortcuts (reload, bookmarks, menus).
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (event->ctrlKey || event->altKey || event->metaKey) return false;
    const std::optional<VirtualKey> key = virtual_key(event->key);
    post_event(KeyboardInput{key, type == EMSCRIPTEN_EVENT_KEYDOWN ? ElementState::Pressed : ElementState::Released});
    return key && *key != VirtualKey::Other;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void*) {
    post_event(MouseInput{mouse_button(event->button),
                          type == EMSCRIPTEN_EVENT_MOUSEDOWN ? ElementState::Pressed : ElementState::Released});
    return false;
}

void context_not_back(void* loss) {
    if (context_lost && reinterpret_cast<std::uintptr_t>(loss) == context_losses) {
        fatal("the WebGL context was lost and did not come back within " + std::to_string(context_wait_seconds) +
              " s (the GPU was reset or its memory reclaimed); reload the page to play again");
    }
}

// Preventing the default is what lets the browser give the context back.
EM_BOOL on_context_lost(int, const void*, void*) {
    context_lost = true;
    ++context_losses;
    post_event(ContextLost{});
    emscripten_set_timeout(&context_not_back, context_wait_seconds * 1000.0, reinterpret_cast<void*>(context_losses));
    return true;
}

EM_BOOL on_context_restored(int, const void*, void*) {
    context_lost = false;
    post_event(ContextRestored{});
    return true;
}

void out_of_memory() { fatal("out of memory: the page could not grow its memory any further"); }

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

// One iteration per animation frame: the new iteration, then what the page raised
// since. The canvas is measured every frame: a resize, a change of full screen and a
// change of the device pixel ratio alone (another screen, the browser's zoom) all
// change its size in device pixels, and not all of them raise an event.
void iterate(void*) {
    Running& state = running();
    if (fit_drawing_buffer()) post_event(drawing_buffer());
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
    emscripten_set_webglcontextlost_callback(canvas_selector, nullptr, true, &on_context_lost);
    emscripten_set_webglcontextrestored_callback(canvas_selector, nullptr, true, &on_context_restored);
    // The heap grows as needed; when it cannot, the end is a message, never an abort.
    std::set_new_handler(&out_of_memory);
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
