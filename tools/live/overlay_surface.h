// Presents through the window after something more is drawn into the frame: the HUD.
#pragma once

#include "surface.h"

#include <functional>
#include <memory>
#include <utility>

namespace tovira::live {

class OverlaySurface final : public Surface {
  public:
    OverlaySurface(std::unique_ptr<Surface> window, std::function<void()> draw)
        : window_(std::move(window)), draw_(std::move(draw)) {}
    std::optional<PlatformError> present() override {
        draw_();
        return window_->present();
    }

  private:
    std::unique_ptr<Surface> window_;
    std::function<void()> draw_;
};

} // namespace tovira::live
