/*
 * Builds a demo around a given fragment text, then draws its quad on request. A failed build
 * throws before built_ is filled, so a constructed object holds a demo for draw to use.
 */
#include "demo_quad.h"

#include <stdexcept>

namespace tovira::test {

DemoQuadProgram::DemoQuadProgram(std::string_view fragment_text) {
    ShaderTexts texts;
    texts.fragment = fragment_text;
    auto built = construct_demo(clock_, generator_, texts);
    if (!built) throw std::runtime_error("fragment text does not compile: " + built.error().message);
    built_.emplace(std::move(built).value());
}

void DemoQuadProgram::draw() const {
    glBindVertexArray(built_->gpu.quad_vertex_array.id());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

} // namespace tovira::test
