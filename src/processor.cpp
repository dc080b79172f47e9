#include "processor.h"

namespace tovira {

Processor::Processor(Program program, GlWindow gl_window)
    : gl_window_(std::move(gl_window)), current_program_(std::move(program)) {}

void Processor::handle_event(const Event& event, ControlFlow& control) {
    control.poll();
    if (std::holds_alternative<CloseRequested>(event)) control.exit(0);
    if (const auto* key = std::get_if<KeyboardInput>(&event); key && key->key == VirtualKey::Escape) control.exit(0);
}

} // namespace tovira
