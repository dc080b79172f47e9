/*
 * Steps the divisor and divides the window's sides by it.
 */
#include "live/resolution_scale.h"

namespace tovira::live {
namespace {

// Rounds up: 721 by 2 gives 722 / 2 = 361.
int divided_up(int side, int divisor) { return side <= 0 ? 0 : (side + divisor - 1) / divisor; }

} // namespace

void ResolutionScale::cycle() { divisor_ = divisor_ == 4 ? 1 : divisor_ * 2; }

PixelSize ResolutionScale::drawn_size(PixelSize window) const {
    return {divided_up(window.width, divisor_), divided_up(window.height, divisor_)};
}

} // namespace tovira::live
