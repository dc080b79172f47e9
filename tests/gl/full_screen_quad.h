// Four corners covering the viewport, drawn as one triangle strip at attribute 0.
#pragma once

#include "gl_object.h"

namespace tovira::test {

class FullScreenQuad {
  public:
    FullScreenQuad();
    void draw() const;

  private:
    VertexArray vertex_array_;
    Buffer buffer_;
};

} // namespace tovira::test
