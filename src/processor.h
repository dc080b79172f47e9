// The event loop's handler: frames, the window's size, the controls, the shader reload,
// and the GL objects' rebuild when a lost context comes back.
#pragma once

#include "demo.h"
#include "demo_construction.h"
#include "gl_object.h"
#include "platform/events.h"
#include "platform/surface.h"
#include "program.h"
#include "shader_files.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tovira {

class Processor final : public EventHandler {
  public:
    // `texts` are those `current_program` was built from, for a rebuild after a lost
    // context; `shader_files` is where R gets the files.
    Processor(Demo& demo, float width, float height, Program current_program, VertexArray quad_vertex_array,
              Buffer quad_vertex_buffer, std::unique_ptr<Surface> gl_window,
              std::unique_ptr<ShaderFileSource> shader_files = std::make_unique<DiskShaderFiles>(),
              const ShaderTexts& texts = {});
    void handle_event(const Event& event, ControlFlow& control) override;

  private:
    void run_frame();
    void resize(std::uint32_t w, std::uint32_t h);
    void key_input(std::optional<VirtualKey> key, ControlFlow& control);
    void reload_shaders(const ShaderFiles& files);
    void lose_context();
    void restore_context();
    void use_size();
    void present();

    Demo& demo_;
    float width_;
    float height_;
    std::unique_ptr<ShaderFileSource> shader_files_;
    std::string vertex_text_;
    std::string fragment_text_;
    bool context_lost_ = false;
    // Members go in reverse order: the quad buffer, its vertex array and the program
    // must be deleted while gl_window's context still exists.
    std::unique_ptr<Surface> gl_window_;
    Program current_program_;
    VertexArray quad_vertex_array_;
    Buffer quad_vertex_buffer_;
};

} // namespace tovira
