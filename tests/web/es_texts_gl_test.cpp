// The ES texts the web backend makes from our shaders draw the very bytes of the
// originals: desktop Mesa compiles "#version 300 es" in a core context
// (GL_ARB_ES3_compatibility), so the rewrite is checked without a browser.
#include "common/offline_demo.h"
#include "common/offscreen_context.h"
#include "embedded_shaders.h"
#include "platform/web/glsl_es.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace tovira {
namespace {

Program link_es_texts() {
    auto vertex = Shader::from_source(to_glsl_es(shaders::vertex_text()), GL_VERTEX_SHADER);
    if (!vertex) throw std::runtime_error(vertex.error().message);
    auto fragment = Shader::from_source(to_glsl_es(shaders::fragment_text()), GL_FRAGMENT_SHADER);
    if (!fragment) throw std::runtime_error(fragment.error().message);
    return Program::link(std::move(vertex).value(), std::move(fragment).value());
}

class EsTexts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { context = std::make_unique<OffscreenContext>(); }
    static void TearDownTestSuite() { context.reset(); }
    static std::unique_ptr<OffscreenContext> context;
};
std::unique_ptr<OffscreenContext> EsTexts::context;

TEST_F(EsTexts, CompileOnTheDesktopContext) {
    for (auto [text, kind] : {std::pair{shaders::vertex_text(), GLenum{GL_VERTEX_SHADER}},
                              std::pair{shaders::fragment_text(), GLenum{GL_FRAGMENT_SHADER}}}) {
        auto shader = Shader::from_source(to_glsl_es(text), kind);
        EXPECT_TRUE(shader) << shader.error().message;
    }
}

// Frames across the shots: the sky and grid of the first, the hills, the sun's stripes.
TEST_F(EsTexts, DrawTheSameBytesAsTheOriginals) {
    const Program es = link_es_texts();
    tools::OfflineDemo demo(96, 54, 10, 7);
    for (std::int64_t frame : {35, 180, 420, 640, 1010}) {
        while (demo.frame() < frame) demo.step();
        demo.render();
        const tools::Image original = demo.read();
        demo.render_with(es);
        const tools::Image rewritten = demo.read();
        EXPECT_TRUE(original.rgb == rewritten.rgb) << "frame " << frame;
    }
}

} // namespace
} // namespace tovira
