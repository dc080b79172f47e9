// The event loop over SDL: created once on the main thread, it polls without
// sleeping and hands every event, in the program's own types, to one handler.
#pragma once

#include "platform/events.h"

#include <cstdint>
#include <memory>
#include <optional>

union SDL_Event;

namespace tovira {

struct DrawableSize {
    std::uint32_t width;
    std::uint32_t height;
};

// Pure translation of one SDL event. `drawable` is the size of the window the
// event belongs to, used for size changes (SDL reports those in window units).
Event translate_event(const SDL_Event& event, std::optional<DrawableSize> drawable);

class EventLoop {
  public:
    // Ends the program when called off the main thread, twice, or when SDL's
    // video cannot start.
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Runs until the handler asks to exit, then sends LoopDestroyed, destroys the
    // handler (the GL context it owns is still current) and returns the code.
    std::int32_t run(std::unique_ptr<EventHandler> handler);
};

} // namespace tovira
