/*
 * Keeps the smaller framebuffer for a scaled scene. Changes of size or scale only mark it stale,
 * and bind_for_scene() remakes it, as that is where the context is known to be current.
 */
#include "live/scaled_scene.h"

#include "gl/gl_extensions.h"

namespace tovira::live {

void ScaledScene::set_window(PixelSize window) {
    if (window == window_) return;
    window_ = window;
    target_stale_ = true;
}

void ScaledScene::cycle() {
    scale_.cycle();
    target_stale_ = true;
}

// Unscaled, the viewport is the processor's, which is told the window's size.
void ScaledScene::bind_for_scene() {
    if (target_stale_) {
        target_.reset();
        const PixelSize drawn = drawn_size();
        // At divisor 1, or with no area to draw, there is no target.
        if (scale_.divisor() > 1 && drawn.width > 0 && drawn.height > 0) target_.emplace(drawn.width, drawn.height);
        target_stale_ = false;
    }
    if (target_) {
        target_->bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void ScaledScene::show_on_window() {
    if (target_) target_->show_on_window(window_.width, window_.height);
}

} // namespace tovira::live
