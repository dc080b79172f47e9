// The live program's Demo, update and render, driven by a hand-set clock that moves
// exactly one frame interval per frame: what a perfect machine would show.
#pragma once

#include "clock.h"
#include "common/image.h"
#include "common/render_target.h"
#include "demo_construction.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tovira::tools {

class OfflineDemo {
  public:
    // Needs a current context (OffscreenContext). Ends the program with the error
    // when a shader text does not compile or link.
    OfflineDemo(int width, int height, int fps, std::uint64_t seed, const ShaderTexts& texts = {});
    // The same drawing with `program`, linked from the scene's texts.
    OfflineDemo(int width, int height, int fps, std::uint64_t seed, Program program, const ShaderTexts& texts);

    // Moves the clock to the next frame and updates the demo. Every frame runs its
    // update, rendered or not, so the loaves and shot boundaries come out exact.
    void step();
    // Draws the current state into the colour target, with the demo's own program
    // or with another one (which gets this picture's size first).
    void render();
    void render_with(const Program& program);
    Image read() const;

    std::int64_t frame() const { return frame_; } // the frame last stepped to, -1 before the first
    double frame_seconds(std::int64_t frame) const;
    const Demo& demo() const { return built_->demo; }
    const Program& program() const { return built_->gpu.program; }
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }

  private:
    int fps_;
    std::int64_t frame_ = -1;
    ManualClock clock_;
    RandomGenerator generator_;
    std::optional<BuiltDemo> built_;
    RenderTarget target_;
};

} // namespace tovira::tools
