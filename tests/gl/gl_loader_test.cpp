// Entry points that a driver does not provide end the program by name, never by a bad jump.
#include "fatal.h"
#include "gl/gl.h"
#include "platform/gl_lookup.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tovira {
namespace {

void* lookup_all_but_clear(const char* name) {
    return std::strcmp(name, "glClear") == 0 ? nullptr : gl_lookup(name);
}

TEST(GlLoaderDeathTest, CallingAnUnresolvedFunctionNamesIt) {
    EXPECT_EXIT(
        {
            const auto missing = load_gl(&lookup_all_but_clear);
            if (missing != std::vector<std::string>{"glClear"}) std::_Exit(3);
            glClearColor(0, 0, 0, 1); // resolved ones still work
            glClear(GL_COLOR_BUFFER_BIT);
        },
        ::testing::ExitedWithCode(fatal_exit_status), "glClear");
}

} // namespace
} // namespace tovira
