#include "common/offline_demo.h"

#include "fatal.h"
#include "scene_render.h"

namespace tovira::tools {
namespace {

// Any fixed reading will do; this one is a plausible date, far from either limit.
constexpr WallTime capture_epoch{17'000'000'000'000'000};

} // namespace

OfflineDemo::OfflineDemo(int width, int height, int fps, std::uint64_t seed, const ShaderTexts& texts)
    : fps_(fps), clock_(capture_epoch), generator_(seeded_generator(seed)), target_(width, height) {
    auto built = construct_demo(clock_, generator_, texts);
    if (!built) fatal("Error: " + built.error().debug());
    built_.emplace(std::move(built).value());
    // What the live program does on its first resize: the real size of the picture.
    built_->resolution = {static_cast<float>(width), static_cast<float>(height)};
    glUseProgram(built_->gpu.program.id());
    apply(built_->gpu.program, built_->resolution);
    glViewport(0, 0, width, height);
}

WallTime OfflineDemo::frame_time(std::int64_t frame) const {
    return tovira::frame_time(capture_epoch, frame, fps_);
}

double OfflineDemo::frame_seconds(std::int64_t frame) const { return static_cast<double>(frame) / fps_; }

void OfflineDemo::step() {
    ++frame_;
    clock_.set(frame_time(frame_));
    built_->demo.update();
}

void OfflineDemo::render() {
    target_.bind();
    render_scene(built_->gpu.program, built_->gpu.quad_vertex_array, built_->demo.uniforms());
}

void OfflineDemo::render_with(const Program& program) {
    target_.bind();
    glUseProgram(program.id());
    apply(program, built_->resolution);
    render_scene(program, built_->gpu.quad_vertex_array, built_->demo.uniforms());
}

namespace {

Shader vertex_or_end() {
    auto vertex = Shader::from_source(shaders::vertex_text(), GL_VERTEX_SHADER);
    if (!vertex) fatal("Error: " + vertex.error().debug());
    return std::move(vertex).value();
}

} // namespace

Program link_with_vertex_text(std::string_view fragment_text) {
    auto fragment = Shader::from_source(fragment_text, GL_FRAGMENT_SHADER);
    if (!fragment) fatal("Error: " + fragment.error().debug());
    return Program::link(vertex_or_end(), std::move(fragment).value());
}

Result<Program, std::string> load_reference_program(const std::string& fragment_path) {
    auto fragment = Shader::from_file(fragment_path, GL_FRAGMENT_SHADER);
    if (!fragment) {
        std::string message = fragment_path + ": " + fragment.error().message;
        // A compile log ends with a newline; the caller ends the line.
        while (!message.empty() && message.back() == '\n') message.pop_back();
        return message;
    }
    return Program::link(vertex_or_end(), std::move(fragment).value());
}

Image OfflineDemo::read() const { return Image{target_.width(), target_.height(), target_.read_rgb()}; }

} // namespace tovira::tools
