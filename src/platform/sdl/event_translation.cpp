/*
 * Turns one SDL event into one of the program's own, keeping no state; whatever has no counterpart
 * comes back as OtherEvent. translate_event sorts by event type, hands window events on to a
 * second switch, and looks up keys and mouse buttons in two small functions. The caller supplies
 * the drawable size, so nothing here has to query a window.
 */
#include "platform/sdl/event_translation.h"

#include <SDL.h>

namespace tovira {
namespace {

// No value means SDL has no code for the key, whereas Other means a key that has one but no entry
// here, such as F5. The codes follow the keyboard layout, not the key's physical place.
std::optional<VirtualKey> virtual_key(SDL_Keycode code) {
    switch (code) {
    case SDLK_UNKNOWN: return std::nullopt;
    case SDLK_SPACE: return VirtualKey::Space;
    case SDLK_b: return VirtualKey::B;
    case SDLK_r: return VirtualKey::R;
    case SDLK_t: return VirtualKey::T;
    case SDLK_ESCAPE: return VirtualKey::Escape;
    case SDLK_F1: return VirtualKey::F1;
    case SDLK_F11: return VirtualKey::F11;
    case SDLK_F2: return VirtualKey::F2;
    case SDLK_LEFT: return VirtualKey::Left;
    case SDLK_RIGHT: return VirtualKey::Right;
    case SDLK_PAGEUP: return VirtualKey::PageUp;
    case SDLK_PAGEDOWN: return VirtualKey::PageDown;
    case SDLK_HOME: return VirtualKey::Home;
    case SDLK_l: return VirtualKey::L;
    case SDLK_p: return VirtualKey::P;
    case SDLK_h: return VirtualKey::H;
    case SDLK_LEFTBRACKET: return VirtualKey::LeftBracket;
    case SDLK_RIGHTBRACKET: return VirtualKey::RightBracket;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return VirtualKey::Minus;
    // Plus is Shift and = on many layouts.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return VirtualKey::Plus;
    case SDLK_1: return VirtualKey::Digit1;
    case SDLK_2: return VirtualKey::Digit2;
    case SDLK_3: return VirtualKey::Digit3;
    case SDLK_4: return VirtualKey::Digit4;
    case SDLK_5: return VirtualKey::Digit5;
    case SDLK_6: return VirtualKey::Digit6;
    default: return VirtualKey::Other;
    }
}

MouseButton mouse_button(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Other;
    }
}

Event translate_window_event(const SDL_WindowEvent& event, std::optional<DrawableSize> drawable) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: return RedrawRequested{};
    case SDL_WINDOWEVENT_CLOSE: return CloseRequested{};
    // SDL may follow this with SDL_WINDOWEVENT_RESIZED for the same change; that one falls to the
    // default, so a resize is not reported twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // On a high-density display an 800 by 600 window may have 1600 by 1200 pixels, and it is
        // the pixels that are passed on. Window units stand in only when the drawable size is
        // unknown.
        if (drawable) return Resized{drawable->width, drawable->height};
        return Resized{static_cast<std::uint32_t>(event.data1), static_cast<std::uint32_t>(event.data2)};
    default: return OtherEvent{};
    }
}

} // namespace

Event translate_event(const SDL_Event& event, std::optional<DrawableSize> drawable) {
    switch (event.type) {
    case SDL_QUIT: return CloseRequested{}; // also what SDL makes of SIGINT and SIGTERM
    case SDL_WINDOWEVENT: return translate_window_event(event.window, drawable);
    case SDL_KEYDOWN: // automatic repeats arrive as presses
    case SDL_KEYUP:
        // The mask covers the left and the right Shift key; other modifiers are not passed on.
        return KeyboardInput{virtual_key(event.key.keysym.sym),
                             event.type == SDL_KEYDOWN ? ElementState::Pressed : ElementState::Released,
                             (event.key.keysym.mod & KMOD_SHIFT) != 0};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return MouseInput{mouse_button(event.button.button),
                          event.type == SDL_MOUSEBUTTONDOWN ? ElementState::Pressed : ElementState::Released};
    default: return OtherEvent{};
    }
}

} // namespace tovira
