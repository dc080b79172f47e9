#include "processor.h"

#include "fatal.h"
#include "scene_render.h"
#include "shader.h"
#include "shader_files.h"

#include <array>
#include <string>
#include <string_view>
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

constexpr std::string_view reload_failed = "failed to reload shaders: ";
constexpr std::string_view rebuild_failed = "failed to rebuild the shaders after the GL context came back: ";

[[noreturn]] void shaders_failed(std::string_view what, const ShaderError& error) {
    fatal(std::string(what) + error.debug());
}

// The program from both texts, or the end with `what` and the first error.
Program build_program(const std::string& vertex_text, const std::string& fragment_text, std::string_view what) {
    ImmediateBuilds builds;
    builds.start(ShaderFiles{vertex_text, fragment_text});
    auto built = builds.take_finished().value();
    if (!built) shaders_failed(what, built.error());
    return std::move(built).value().program;
}

bool is_clock_control(Control control) {
    return control == Control::Pause || control == Control::Resume || control == Control::RestartShot;
}

template <typename... Fns> struct Overloaded : Fns... {
    using Fns::operator()...;
};
template <typename... Fns> Overloaded(Fns...) -> Overloaded<Fns...>;

} // namespace

Processor::Processor(BuiltDemo& built, std::unique_ptr<Surface> surface,
                     std::unique_ptr<ShaderFileSource> shader_files, PlayPolicy policy,
                     std::unique_ptr<ProgramBuilds> builds)
    : demo_(built.demo), resolution_(built.resolution), shader_files_(std::move(shader_files)),
      vertex_text_(std::move(built.vertex_text)), fragment_text_(std::move(built.fragment_text)), policy_(policy),
      surface_(std::move(surface)), builds_(std::move(builds)), gpu_(std::move(built.gpu)) {}

void Processor::handle_event(const Event& event, ControlFlow& control) {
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
                       if (policy_.clock == ClockOwner::Player) return;
                       if (e.button == MouseButton::Left && e.state == ElementState::Pressed) demo_.skip_shot();
                   },
                   [&](const ContextLost&) { lose_context(); },
                   [&](const ContextRestored&) { restore_context(); },
                   [&](const ShaderFilesArrived& e) { reload_shaders(e.files); },
                   [](const auto&) {}, // every other event
               },
               event);
    // Also after the frame in which the last shot ended: that frame is still shown.
    if (demo_.finished && policy_.clock == ClockOwner::Demo) control.exit(0);
}

// A build finished in the background takes over at a frame's start. Nothing is drawn
// while the context is lost, and the clock runs on.
void Processor::run_frame() {
    if (!context_lost_) adopt_finished_build();
    if (demo_.paused || context_lost_) return;
    // The player puts its own frame into the demo; the processor only draws it.
    if (policy_.clock == ClockOwner::Demo) demo_.update();
    draw_and_present();
}

// A minimised window reports 0 x 0; the last real size stays. Without a context the
// size waits for the rebuild.
void Processor::resize(std::uint32_t w, std::uint32_t h) {
    if (w == 0 || h == 0) return;
    resolution_ = {static_cast<float>(w), static_cast<float>(h)};
    if (!context_lost_) use_size();
}

void Processor::use_size() {
    glUseProgram(gpu_.program.id());
    apply(gpu_.program, resolution_);
    glViewport(0, 0, static_cast<GLsizei>(resolution_.width), static_cast<GLsizei>(resolution_.height));
}

// Press, repeat and release alike: a tap acts twice.
void Processor::key_input(std::optional<VirtualKey> key, ControlFlow& control) {
    const auto action = control_for(key);
    if (!action || (policy_.clock == ClockOwner::Player && is_clock_control(*action))) return;
    switch (*action) {
    case Control::Pause: demo_.pause(); break;
    case Control::Resume: demo_.resume(); break;
    case Control::RestartShot: demo_.restart_shot(); break;
    case Control::ReloadShaders:
        if (auto files = shader_files_->request()) reload_shaders(*files);
        break;
    case Control::Exit: control.exit(0); break;
    }
}

// A build done at once draws the frozen state with the new program, also while paused;
// the demo does not move. Without a context the texts wait for the rebuild, which
// compiles them.
void Processor::reload_shaders(const ShaderFiles& files) {
    if (context_lost_) {
        if (!files.vertex) shaders_failed(reload_failed, files.vertex.error());
        if (!files.fragment) shaders_failed(reload_failed, files.fragment.error());
        vertex_text_ = files.vertex.value();
        fragment_text_ = files.fragment.value();
        return;
    }
    // A build in the background is adopted at a frame's start.
    if (!builds_->start(files) || !adopt_finished_build()) return;
    draw_and_present();
}

// The old program is deleted as the new one takes its place; a failure keeps it, or ends
// the program, as the policy says.
bool Processor::adopt_finished_build() {
    auto finished = builds_->take_finished();
    if (!finished) return false;
    if (!*finished) {
        if (policy_.failed_build == FailedBuild::EndsTheProgram) shaders_failed(reload_failed, finished->error());
        return false;
    }
    BuiltProgram built = std::move(*finished).value();
    gpu_.program = std::move(built.program);
    vertex_text_ = std::move(built.vertex_text);
    fragment_text_ = std::move(built.fragment_text);
    use_size();
    return true;
}

// The objects died with the context: their names are dropped, never deleted.
void Processor::lose_context() {
    context_lost_ = true;
    gpu_.program.abandon();
    gpu_.quad_vertex_array.abandon();
    gpu_.quad_vertex_buffer.abandon();
}

// The same program from the same texts, a new quad, the size, and the frozen state
// drawn once, as a reload draws it; the timeline goes on where it was.
void Processor::restore_context() {
    if (!context_lost_) return;
    gpu_.program = build_program(vertex_text_, fragment_text_, rebuild_failed);
    FullScreenQuad quad = make_full_screen_quad();
    gpu_.quad_vertex_array = std::move(quad.vertex_array);
    gpu_.quad_vertex_buffer = std::move(quad.vertex_buffer);
    context_lost_ = false;
    use_size();
    draw_and_present();
}

void Processor::draw_and_present() {
    render_scene(gpu_.program, gpu_.quad_vertex_array, demo_.uniforms());
    if (const auto error = surface_->present()) fatal("failed to swap buffers: " + error->description);
}

} // namespace tovira
