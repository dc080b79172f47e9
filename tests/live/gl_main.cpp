// The live GL tests' main: one hidden context from SDL's offscreen driver for the suite.
#include "live_gl_context.h"

#include <gtest/gtest.h>

#include <memory>

namespace tovira::test {
namespace {

std::unique_ptr<OffscreenContext> context;

class LiveGlEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { context = std::make_unique<OffscreenContext>(); }
    void TearDown() override { context.reset(); }
};

} // namespace

GlWindow& live_window() { return context->window(); }

} // namespace tovira::test

// The GL driver is loaded at run time, so LeakSanitizer sees its allocations with no
// module to blame; the player's own leaks are looked for by benchmarks/live_reload.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tovira::test::LiveGlEnvironment);
    return RUN_ALL_TESTS();
}
