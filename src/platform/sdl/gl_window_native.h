// The SDL window and context behind a GlWindow, for the backend's parts that share them.
#pragma once

#include "platform/gl_window.h"

#include <SDL.h>

namespace tovira {

// An SDL window and its OpenGL context, deleted together: the context, the window, and
// then SDL's video where this window started it.
struct SdlWindowContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool started_video = false;

    SdlWindowContext(SDL_Window* w, SDL_GLContext c, bool video) : window(w), context(c), started_video(video) {}
    SdlWindowContext(const SdlWindowContext&) = delete;
    SdlWindowContext& operator=(const SdlWindowContext&) = delete;
    ~SdlWindowContext() {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        if (started_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// One video start per window.
struct GlWindow::Native : SdlWindowContext {
    Native(SDL_Window* w, SDL_GLContext c) : SdlWindowContext(w, c, true) {}
};

} // namespace tovira
