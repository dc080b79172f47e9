#include "platform/sdl/failure_box.h"

#include <SDL.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tovira {
namespace {

bool standard_error_is_read() {
#ifdef _WIN32
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
#else
    return true;
#endif
}

} // namespace

void show_failure_box(std::string_view text) {
    if (standard_error_is_read()) return;
    // Owned by the window, if one is up, so that the box shows above it even in full screen.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tovira", std::string(text).c_str(), SDL_GL_GetCurrentWindow());
}

} // namespace tovira
