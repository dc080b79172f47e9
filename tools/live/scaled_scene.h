// Where the scene is drawn under the resolution scale: straight into the window at 1,
// or into a smaller target that is stretched over the window before the HUD draws.
#pragma once

#include "common/render_target.h"
#include "live/resolution_scale.h"

#include <optional>

namespace tovira::live {

class ScaledScene {
  public:
    // The window's drawing size; the target follows it.
    void set_window(PixelSize window);
    // F2: 1, 1/2, 1/4 and round again.
    void cycle();
    int divisor() const { return scale_.divisor(); }
    PixelSize window() const { return window_; }
    // The size the scene is drawn at, which the processor must be told as its size.
    PixelSize drawn_size() const { return scale_.drawn_size(window_); }

    // Needs the window's context current. Before anything may draw the scene.
    void bind_for_scene();
    // After the scene, before the HUD: the picture on the window at its full size.
    void show_on_window();

  private:
    ResolutionScale scale_;
    PixelSize window_;
    std::optional<tools::RenderTarget> target_; // only while scaled, at drawn_size()
    bool target_stale_ = false;
};

} // namespace tovira::live
