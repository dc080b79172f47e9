// The event loop's handler: frames, the window's size, the controls and the shader reload.
#pragma once

#include "demo.h"
#include "events.h"
#include "gpu_objects.h"
#include "surface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tovira {

class Processor final : public EventHandler {
  public:
    Processor(Demo& demo, float width, float height, GpuObjects gpu, std::unique_ptr<Surface> surface);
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
    // Members are destroyed in reverse order: the GPU objects go while the surface's
    // context still exists.
    std::unique_ptr<Surface> surface_;
    GpuObjects gpu_;
};

} // namespace tovira
