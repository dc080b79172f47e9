// The event loop's handler: frames, the window's size, the controls and the shader reload.
#pragma once

#include "demo.h"
#include "events.h"
#include "gl_object.h"
#include "program.h"
#include "surface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tovira {

class Processor final : public EventHandler {
  public:
    Processor(Demo& demo, float width, float height, Program current_program, VertexArray quad_vertex_array,
              Buffer quad_vertex_buffer, std::unique_ptr<Surface> gl_window);
    void handle_event(const Event& event, ControlFlow& control) override;

  private:
    void run_frame();
    void resize(std::uint32_t w, std::uint32_t h);
    void key_input(std::optional<VirtualKey> key, ControlFlow& control);
    void reload_shaders();
    void present();

    Demo& demo_;
    float width_;
    float height_;
    // Members go in reverse order: the quad buffer, its vertex array and the program
    // must be deleted while gl_window's context still exists.
    std::unique_ptr<Surface> gl_window_;
    Program current_program_;
    VertexArray quad_vertex_array_;
    Buffer quad_vertex_buffer_;
};

} // namespace tovira
