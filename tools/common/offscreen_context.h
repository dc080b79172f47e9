// A hidden OpenGL 3.3 core context for the tools, the GL tests and the benchmarks:
// no window shows and no display is needed. The backend the program links builds it.
#pragma once

#include "platform/event_loop.h"
#include "platform/gl_window.h"

#include <memory>
#include <optional>

namespace tovira {

class OffscreenContext {
  public:
    // Current, with both lists of entry points loaded. Ends the program with a
    // message when no context can be made.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    EventLoop& loop() { return *loop_; }
    GlWindow& window() { return *window_; }

  private:
    std::unique_ptr<EventLoop> loop_;
    std::optional<GlWindow> window_;
};

} // namespace tovira
