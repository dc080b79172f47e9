// The event loop's handler: frames, the window's size, the controls, the shader reload,
// and the GL objects' rebuild when a lost context comes back.
#pragma once

#include "demo.h"
#include "demo_construction.h"
#include "events.h"
#include "scene_gpu_objects.h"
#include "scene_uniforms.h"
#include "shader_files.h"
#include "surface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tovira {

class Processor final : public EventHandler {
  public:
    // Takes over `built`'s GPU objects, size and texts (kept for a rebuild after a lost
    // context) and borrows its demo, which must outlive the processor. `shader_files`
    // is where R gets the files.
    Processor(BuiltDemo& built, std::unique_ptr<Surface> surface,
              std::unique_ptr<ShaderFileSource> shader_files = std::make_unique<DiskShaderFiles>());
    void handle_event(const Event& event, ControlFlow& control) override;

  private:
    void run_frame();
    void resize(std::uint32_t w, std::uint32_t h);
    void key_input(std::optional<VirtualKey> key, ControlFlow& control);
    void reload_shaders(const ShaderFiles& files);
    void lose_context();
    void restore_context();
    void use_size();
    void draw_and_present();

    Demo& demo_;
    Resolution resolution_;
    std::unique_ptr<ShaderFileSource> shader_files_;
    std::string vertex_text_;
    std::string fragment_text_;
    bool context_lost_ = false;
    // Members are destroyed in reverse order: the GPU objects go while the surface's
    // context still exists.
    std::unique_ptr<Surface> surface_;
    GpuObjects gpu_;
};

} // namespace tovira
