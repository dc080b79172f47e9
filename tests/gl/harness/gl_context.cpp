#include "gl_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace tovira::test {
namespace {

std::unique_ptr<OffscreenContext> context;

class GlEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { context = std::make_unique<OffscreenContext>(); }
    void TearDown() override { context.reset(); }
};

} // namespace

GlWindow& gl_window() { return context->window(); }
EventLoop& event_loop() { return context->loop(); }

} // namespace tovira::test

// The GL driver is loaded and unloaded at run time, so LeakSanitizer sees its
// allocations with no module to blame; leaks are checked in the unit tests instead.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Every death test of the GL program re-runs the binary rather than fork a process that
    // holds a live context: a forked child would lack the GL driver's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new tovira::test::GlEnvironment);
    return RUN_ALL_TESTS();
}
