/*
 * Runs the demo on a manually set clock and draws it into an offscreen target. Construction leaves
 * the scene program, its resolution and the viewport set in GL. From then on step() advances the
 * clock and the demo, render() draws the demo's current uniforms, and read() fetches the target's
 * pixels, so a new picture takes the three in that order.
 */
#include "common/offline_demo.h"

#include "common/exact_steps.h"
#include "common/scene_shaders.h"
#include "fatal.h"
#include "scene_render.h"

namespace tovira::tools {
namespace {

Program program_or_end(const ShaderTexts& texts) {
    auto program = build_scene_program(SceneShaders{std::string(texts.vertex), std::string(texts.fragment),
                                                    "vertex shader", "fragment shader"});
    if (!program) fatal("Error: " + program.error());
    return std::move(program).value();
}

} // namespace

// The program is built before any member is initialised, so shaders that fail to build end the
// process here.
OfflineDemo::OfflineDemo(int width, int height, int fps, std::uint64_t seed, const ShaderTexts& texts)
    : OfflineDemo(width, height, fps, seed, program_or_end(texts), texts) {}

OfflineDemo::OfflineDemo(int width, int height, int fps, std::uint64_t seed, Program program,
                         const ShaderTexts& texts)
    : fps_(fps), clock_(capture_epoch), generator_(seeded_generator(seed)), target_(width, height) {
    built_.emplace(construct_demo(clock_, generator_, std::move(program), texts));
    // What the live program does on its first resize: the real size of the picture.
    built_->resolution = {static_cast<float>(width), static_cast<float>(height)};
    glUseProgram(built_->gpu.program.id());
    apply(built_->gpu.program, built_->resolution);
    glViewport(0, 0, width, height);
}

// The cast keeps the fraction: frame 90 at 60 fps is 1.5 s.
double OfflineDemo::frame_seconds(std::int64_t frame) const { return static_cast<double>(frame) / fps_; }

void OfflineDemo::step() {
    ++frame_;
    run_exact_frame(clock_, built_->demo, frame_, fps_);
}

void OfflineDemo::render() {
    target_.bind();
    render_scene(built_->gpu.program, built_->gpu.quad_vertex_array, built_->demo.uniforms());
}

void OfflineDemo::render_with(const Program& program) {
    target_.bind();
    glUseProgram(program.id());
    // Uniform values belong to one program, and the constructor gave the resolution only to the
    // built one.
    apply(program, built_->resolution);
    render_scene(program, built_->gpu.quad_vertex_array, built_->demo.uniforms());
}

Image OfflineDemo::read() const { return Image{target_.width(), target_.height(), target_.read_rgb()}; }

} // namespace tovira::tools
