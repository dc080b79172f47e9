// A fragment text built as the demo builds its own: with the built-in vertex text and
// the demo's full-screen quad, so every test picture is drawn through that quad.
#pragma once

#include "demo_construction.h"

#include <optional>
#include <string_view>

namespace tovira::test {

class DemoQuadProgram {
  public:
    // Throws std::runtime_error with the compiler's log when the text does not compile.
    explicit DemoQuadProgram(std::string_view fragment_text);
    // The demo inside holds the clock by address.
    DemoQuadProgram(const DemoQuadProgram&) = delete;
    DemoQuadProgram& operator=(const DemoQuadProgram&) = delete;

    const Program& program() const { return built_->gpu.program; }
    const VertexArray& quad() const { return built_->gpu.quad_vertex_array; }
    // Draws the quad as the demo's render does; the program must be current.
    void draw() const;

  private:
    ManualClock clock_;
    RandomGenerator generator_{1};
    std::optional<BuiltDemo> built_;
};

} // namespace tovira::test
