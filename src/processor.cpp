#include "processor.h"

#include "fatal.h"
#include "shader.h"
#include "shader_files.h"

#include <array>
#include <utility>
#include <variant>

namespace tovira {
namespace {

enum class Control { Pause, Resume, RestartShot, ReloadShaders, Exit };

struct KeyBinding {
    VirtualKey key;
    Control control;
};

constexpr std::array<KeyBinding, 5> key_bindings{{
    {VirtualKey::Space, Control::Pause},
    {VirtualKey::B, Control::Resume},
    {VirtualKey::T, Control::RestartShot},
    {VirtualKey::R, Control::ReloadShaders},
    {VirtualKey::Escape, Control::Exit},
}};

std::optional<Control> control_for(std::optional<VirtualKey> key) {
    if (!key) return std::nullopt;
    for (const KeyBinding& binding : key_bindings) {
        if (binding.key == *key) return binding.control;
    }
    return std::nullopt;
}

[[noreturn]] void reload_failed(const ShaderError& error) { fatal("failed to reload shaders: " + error.debug()); }

template <typename... Fns> struct Overloaded : Fns... {
    using Fns::operator()...;
};
template <typename... Fns> Overloaded(Fns...) -> Overloaded<Fns...>;

} // namespace

Processor::Processor(Demo& demo, float width, float height, GpuObjects gpu, std::unique_ptr<Surface> surface)
    : demo_(demo), width_(width), height_(height), surface_(std::move(surface)), gpu_(std::move(gpu)) {}

void Processor::handle_event(const Event& event, ControlFlow& control) {
    control.poll();
    if (std::holds_alternative<LoopDestroyed>(event)) return;
    std::visit(Overloaded{
                   [&](const NewIteration& e) {
                       if (e.cause == StartCause::Poll) run_frame();
                   },
                   [&](const RedrawRequested&) { run_frame(); },
                   [&](const Resized& e) { resize(e.width, e.height); },
                   [&](const CloseRequested&) { control.exit(0); },
                   [&](const KeyboardInput& e) { key_input(e.key, control); },
                   [&](const MouseInput& e) {
                       if (e.button == MouseButton::Left && e.state == ElementState::Pressed) demo_.skip_shot();
                   },
                   [](const auto&) {}, // every other event
               },
               event);
    // Also after the frame in which the last shot ended: that frame is still shown.
    if (demo_.finished) control.exit(0);
}

void Processor::run_frame() {
    if (demo_.paused) return;
    demo_.update();
    demo_.render(gpu_.program, gpu_.quad_vertex_array);
    present();
}

// A minimised window reports 0 x 0; the last real size stays.
void Processor::resize(std::uint32_t w, std::uint32_t h) {
    if (w == 0 || h == 0) return;
    width_ = static_cast<float>(w);
    height_ = static_cast<float>(h);
    glUseProgram(gpu_.program.id());
    set_vec2(gpu_.program, "iResolution", width_, height_);
    glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
}

// Press, repeat and release alike: a tap acts twice.
void Processor::key_input(std::optional<VirtualKey> key, ControlFlow& control) {
    const auto action = control_for(key);
    if (!action) return;
    switch (*action) {
    case Control::Pause: demo_.pause(); break;
    case Control::Resume: demo_.resume(); break;
    case Control::RestartShot: demo_.restart_shot(); break;
    case Control::ReloadShaders: reload_shaders(); break;
    case Control::Exit: control.exit(0); break;
    }
}

// Draws the frozen state with the new program, also while paused; the demo does not move.
void Processor::reload_shaders() {
    auto vertex = Shader::from_file(vertex_shader_path, GL_VERTEX_SHADER);
    if (!vertex) reload_failed(vertex.error());
    auto fragment = Shader::from_file(fragment_shader_path, GL_FRAGMENT_SHADER);
    if (!fragment) {
        // fatal() runs no destructors.
        { [[maybe_unused]] const Shader unused = std::move(vertex).value(); }
        reload_failed(fragment.error());
    }
    // The old program is deleted as the new one takes its place.
    gpu_.program = Program::link(std::move(vertex).value(), std::move(fragment).value());
    glUseProgram(gpu_.program.id());
    set_vec2(gpu_.program, "iResolution", width_, height_);
    demo_.render(gpu_.program, gpu_.quad_vertex_array);
    present();
}

void Processor::present() {
    if (const auto error = surface_->present()) fatal("failed to swap buffers: " + error->description);
}

} // namespace tovira
