// The player's resolution scale: the scene drawn at a whole fraction of the window's
// size and scaled up, so software GL keeps the timeline moving. Exports ignore it.
#pragma once

namespace tovira::live {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class ResolutionScale {
  public:
    // 1, 2 or 4: the window's size is divided by it.
    int divisor() const { return divisor_; }
    // 1, then 1/2, then 1/4, then 1 again.
    void cycle();
    // The size the scene is drawn at: each side divided, rounded up, so no side is 0.
    PixelSize drawn_size(PixelSize window) const;

  private:
    int divisor_ = 1;
};

} // namespace tovira::live
