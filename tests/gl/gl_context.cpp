/*
 * Sets up one event loop and one hidden GL window for the whole test binary and lends them to the
 * tests. main registers the environment, whose SetUp builds the loop, the window and the current
 * context in that order, then loads the GL functions. FloatTarget gives tests an off-screen float
 * framebuffer and needs that context for its whole life.
 */
#include "gl_context.h"

#include "fatal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace tovira::test {
namespace {

std::unique_ptr<EventLoop> loop;
std::optional<GlWindow> window;

class GlEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        loop = std::make_unique<EventLoop>();
        WindowDescription description;
        description.title = "gl tests";
        description.width = 64;
        description.height = 64;
        description.visible = false;
        auto built = GlWindow::build(description, ContextRequest{}, *loop);
        if (!built) fatal("GL tests need an OpenGL 3.3 core context: " + built.error().description);
        window.emplace(std::move(built).value());
        if (auto error = window->make_current()) fatal("GL tests cannot make the context current: " + error->description);
        // Comes after make_current because GL functions may only be resolvable with a current
        // context.
        load_gl(&GlWindow::lookup);
    }
    // The window was built from the loop, so it goes first.
    void TearDown() override {
        window.reset();
        loop.reset();
    }
};

} // namespace

// Both accessors dereference without a check, so they are valid only between SetUp and TearDown.
GlWindow& gl_window() { return *window; }
EventLoop& event_loop() { return *loop; }


// Leaves the framebuffer and texture bound and the viewport set to the target's size, so a test
// can draw right away.
FloatTarget::FloatTarget(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) fatal("RGBA32F framebuffer incomplete");
    glViewport(0, 0, width, height);
}

// Returns to the default framebuffer but does not restore an earlier binding or the viewport.
FloatTarget::~FloatTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

// Reads whichever framebuffer is bound, so this target must still be the bound one. Four floats
// per pixel: a 2 by 3 target gives 24 values.
std::vector<float> FloatTarget::read() const {
    std::vector<float> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

} // namespace tovira::test

// The GL driver is loaded and unloaded at run time, so LeakSanitizer sees its
// allocations with no module to blame; leaks are checked in the unit tests instead.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    // The final 0 keeps a driver already chosen in the environment. This has to run before SDL
    // starts its video subsystem.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the binary rather than fork a process that holds a live context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new tovira::test::GlEnvironment);
    return RUN_ALL_TESTS();
}
