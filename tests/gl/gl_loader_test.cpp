// Entry points that a driver does not provide end the program by name, never by a bad
// jump: the program's own and the tools' and tests' alike.
#include "fatal.h"
#include "gl/gl.h"
#include "gl/gl_extensions.h"
#include "platform/gl_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tovira {
namespace {

const char* withheld = "";

void* lookup_all_but_withheld(const char* name) {
    return std::strcmp(name, withheld) == 0 ? nullptr : gl_lookup(name);
}

struct Withheld {
    const char* name;
    std::vector<std::string> (*load)(GlLookup lookup);
    void (*call)(); // a resolved entry of the same list, then the withheld one
};

TEST(GlLoaderDeathTest, CallingAnUnresolvedFunctionNamesIt) {
    const Withheld cases[] = {
        {"glClear", &load_gl,
         [] {
             glClearColor(0, 0, 0, 1);
             glClear(GL_COLOR_BUFFER_BIT);
         }},
        {"glFinish", &load_gl_extensions,
         [] {
             glFlush();
             glFinish();
         }},
    };
    for (const Withheld& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EXIT(
            {
                withheld = entry.name;
                if (entry.load(&lookup_all_but_withheld) != std::vector<std::string>{entry.name}) std::_Exit(3);
                entry.call();
            },
            ::testing::ExitedWithCode(fatal_exit_status),
            "^OpenGL function " + std::string(entry.name) + " was called but the driver does not provide it\n$");
    }
}

} // namespace
} // namespace tovira
