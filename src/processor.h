// The event loop's handler: frames, the window's size, the controls, the shader reload,
// and the GL objects' rebuild when a lost context comes back.
#pragma once

#include "demo.h"
#include "demo_construction.h"
#include "events.h"
#include "program_builds.h"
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
    // is where R gets the files, `builds` what makes programs of them, and `policy` what
    // a failed build does and who moves the clock.
    Processor(BuiltDemo& built, std::unique_ptr<Surface> surface,
              std::unique_ptr<ShaderFileSource> shader_files = std::make_unique<DiskShaderFiles>(),
              PlayPolicy policy = demo_policy,
              std::unique_ptr<ProgramBuilds> builds = std::make_unique<ImmediateBuilds>());
    void handle_event(const Event& event, ControlFlow& control) override;

  private:
    void run_frame();
    void resize(std::uint32_t w, std::uint32_t h);
    void key_input(std::optional<VirtualKey> key, ControlFlow& control);
    void reload_shaders(const ShaderFiles& files);
    bool adopt_finished_build();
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
    PlayPolicy policy_;
    // Members are destroyed in reverse order: the GPU objects and the builds (which may
    // hold a context of their own) go while the surface's context still exists.
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<ProgramBuilds> builds_;
    GpuObjects gpu_;
};

} // namespace tovira
