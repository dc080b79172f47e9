// The event loop's handler. For now it only draws the scene and ends on Escape or close.
#pragma once

#include "platform/events.h"
#include "platform/gl_window.h"
#include "program.h"

namespace tovira {

class Processor final : public EventHandler {
  public:
    Processor(Program program, GlWindow gl_window);
    void handle_event(const Event& event, ControlFlow& control) override;

  private:
    GlWindow gl_window_;
    Program current_program_;
};

} // namespace tovira
