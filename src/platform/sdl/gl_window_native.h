// The SDL window and context behind a GlWindow, for the backend's parts that share them.
#pragma once

#include "platform/gl_window.h"

#include <SDL.h>

namespace tovira {

struct GlWindow::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    Native(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native() {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO); // one video start per window
    }
};

} // namespace tovira
