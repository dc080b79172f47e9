// The event loop: created once on the main thread, it polls without sleeping and
// hands every event, in the program's own types, to one handler. Each backend
// implements it.
#pragma once

#include "events.h"

#include <cstdint>
#include <memory>

namespace tovira {

// Windowed: only a real windowing system will do. Headless: the tools' and tests'
// hidden context, which needs no display.
enum class Display { Windowed, Headless };

class EventLoop {
  public:
    // Ends the program when called off the main thread, or twice.
    explicit EventLoop(Display display = Display::Windowed);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    Display display() const { return display_; }

    // Runs until the handler asks to exit, then sends LoopDestroyed, destroys the
    // handler (the GL context it owns is still current) and returns the code.
    std::int32_t run(std::unique_ptr<EventHandler> handler);

  private:
    Display display_;
};

} // namespace tovira
