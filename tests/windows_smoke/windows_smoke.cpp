/*
 * Checks on a real Windows desktop stack that the SDL found at run time matches the headers and
 * that a hidden window can get an OpenGL 3.3 core context. The two tests share no state; the
 * second starts SDL and shuts it down itself.
 */
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The macros come from the headers at compile time, SDL_GetVersion from the library that was
// loaded, so a stray DLL shows up here.
TEST(WindowsSmoke, LinkedSdlIsTheBuiltOne) {
    SDL_version linked;
    SDL_GetVersion(&linked);
    EXPECT_EQ(linked.major, SDL_MAJOR_VERSION);
    EXPECT_EQ(linked.minor, SDL_MINOR_VERSION);
    EXPECT_EQ(linked.patch, SDL_PATCHLEVEL);
}

TEST(WindowsSmoke, HiddenWindowGetsAnOpenGl33CoreContext) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("smoke", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN), SDL_DestroyWindow);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window.get());
    ASSERT_TRUE(context) << SDL_GetError();

    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    ASSERT_TRUE(get_string);
    const char* version = reinterpret_cast<const char*>(get_string(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(get_string(GL_RENDERER));
    ASSERT_TRUE(version && renderer);
    std::printf("video driver %s, GL %s on %s\n", SDL_GetCurrentVideoDriver(), version, renderer);
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    // A driver may give a newer version than requested: 4.6 counts as 46 and passes.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_DeleteContext(context);
    // Destroyed by hand, because the unique_ptr would otherwise do it after SDL_Quit.
    window.reset();
    SDL_Quit();
}

} // namespace
