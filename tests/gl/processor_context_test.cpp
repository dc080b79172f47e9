// A lost GL context: the processor draws nothing and deletes nothing until it comes
// back, then builds its program (from the texts it last used), quad and size again and
// goes on from the same point of the timeline.
#include "processor_fixture.h"

#include "fatal.h"

#include <gtest/gtest.h>

#include <string>

namespace tovira::test {
namespace {

// The fixture's fragment text with one more uniform, to tell its program apart.
std::string marked_fragment(const std::string& marker) {
    return "#version 330 core\nuniform float iTime;\nuniform vec2 iResolution;\nuniform float " + marker +
           ";\nout vec4 FragColor;\nvoid main() { FragColor = vec4(iTime, iResolution, " + marker + "); }\n";
}

ShaderFiles files_with(const std::string& fragment) {
    return ShaderFiles{std::string(small_vertex_text), fragment};
}

bool uses_uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name) != -1; }

std::array<GLint, 4> viewport() {
    std::array<GLint, 4> values{};
    glGetIntegerv(GL_VIEWPORT, values.data());
    return values;
}

TEST_F(ProcessorTest, WhileTheContextIsLostNothingIsDrawnOrDeleted) {
    frame();
    frame_after({2, 0});
    send(Resized{40, 30});
    send(ContextLost{});
    const Duration elapsed = demo().demo_elapsed;
    frame_after({1, 0});
    send(RedrawRequested{});
    send(Resized{64, 48});
    EXPECT_EQ(presents, 2);
    EXPECT_EQ(demo().demo_elapsed, elapsed);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 40, 30}));
    EXPECT_EQ(glIsProgram(first_program), GL_TRUE);
    // The controls still act on the demo.
    send(KeyboardInput{VirtualKey::Space, ElementState::Pressed});
    EXPECT_TRUE(demo().paused);
    EXPECT_FALSE(control.exiting());
}

TEST_F(ProcessorTest, ARestoredContextGetsItsObjectsAgainAndShowsTheSameFrame) {
    frame();
    frame_after({3, 0});
    demo().pause();
    send(ContextLost{});
    const FloatTarget target(8, 6);
    glViewport(0, 0, 1, 1); // as a fresh context might have it
    send(Resized{8, 6});
    send(ContextRestored{});

    const GLuint rebuilt = current_program();
    EXPECT_NE(rebuilt, first_program);
    EXPECT_EQ(glIsProgram(rebuilt), GL_TRUE);
    EXPECT_EQ(glIsProgram(first_program), GL_TRUE); // it died with the context, undeleted
    EXPECT_EQ(resolution(rebuilt), (std::array<float, 2>{8.0f, 6.0f}));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 8, 6}));
    // The frozen frame, drawn through the new quad: every pixel holds iTime and the size.
    EXPECT_EQ(presents, 3);
    const std::vector<float> pixels = target.read();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], 3.0f) << "pixel " << i / 4;
        ASSERT_EQ(pixels[i + 1], 8.0f) << "pixel " << i / 4;
        ASSERT_EQ(pixels[i + 2], 6.0f) << "pixel " << i / 4;
    }
    send(KeyboardInput{VirtualKey::B, ElementState::Pressed});
    frame_after({1, 0});
    EXPECT_EQ(presents, 4);
    EXPECT_EQ(demo().demo_elapsed, (Duration{4, 0}));
}

TEST_F(ProcessorTest, TheRebuildUsesTheTextsOfTheLastReload) {
    send(ShaderFilesArrived{files_with(marked_fragment("iReloaded"))});
    ASSERT_TRUE(uses_uniform(current_program(), "iReloaded"));
    send(ContextLost{});
    send(ContextRestored{});
    EXPECT_TRUE(uses_uniform(current_program(), "iReloaded"));
}

TEST_F(ProcessorTest, FilesArrivingWhileLostAreBuiltWhenTheContextReturns) {
    frame();
    send(ContextLost{});
    send(ShaderFilesArrived{files_with(marked_fragment("iLate"))});
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(current_program(), first_program);
    send(ContextRestored{});
    EXPECT_TRUE(uses_uniform(current_program(), "iLate"));
    EXPECT_EQ(presents, 2);
}

TEST_F(ProcessorTest, UnpairedContextEventsChangeNothing) {
    send(ContextRestored{});
    EXPECT_EQ(current_program(), first_program);
    EXPECT_EQ(presents, 0);
    send(ContextLost{});
    send(ContextLost{});
    send(ContextRestored{});
    const GLuint rebuilt = current_program();
    send(ContextRestored{});
    EXPECT_EQ(current_program(), rebuilt);
    EXPECT_EQ(presents, 1);
}

class ProcessorContextDeathTest : public ProcessorTest {};

TEST_F(ProcessorContextDeathTest, TextsThatNoLongerCompileEndTheProcessOnRestore) {
    send(ContextLost{});
    send(ShaderFilesArrived{files_with("#version 330 core\nvoid main() { undeclared = 1.0; }\n")});
    EXPECT_EXIT(send(ContextRestored{}), ::testing::ExitedWithCode(fatal_exit_status),
                "^failed to rebuild the shaders after the GL context came back: ShaderError\\(\"0:.+undeclared");
}

TEST_F(ProcessorContextDeathTest, AnUnreadableFileEndsTheProcessAtOnceEvenWhileLost) {
    send(ContextLost{});
    EXPECT_EXIT(send(ShaderFilesArrived{ShaderFiles{std::string(small_vertex_text), unreadable_shader_file("gone")}}),
                ::testing::ExitedWithCode(fatal_exit_status),
                "^failed to reload shaders: ShaderError\\(\"failed to read shader source file: gone\"\\)\n$");
}

} // namespace
} // namespace tovira::test
