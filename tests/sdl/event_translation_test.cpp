// SDL's events as the program sees them: virtual keys, repeats, sizes in pixels, close.
#include "platform/sdl/event_translation.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tovira {
namespace {

// Builds a key event from the key's meaning (sym) and its place on the keyboard (scancode), given
// separately so that a case can set them at odds.
SDL_Event key_event(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

// For a size change, data1 and data2 are the window's width and height in SDL's window units,
// which need not be pixels.
SDL_Event window_event(SDL_WindowEventID id, Sint32 data1 = 0, Sint32 data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// Sets only the type and the button; position and click count stay zero.
SDL_Event mouse_event(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    return event;
}

// An empty key means the event has no virtual key at all, which is different from
// VirtualKey::Other, a key the program has no name for.
struct KeyCase {
    const char* name;
    SDL_Event event;
    std::optional<VirtualKey> key;
    ElementState state;
    bool shift = false;
};

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, UsesTheKeysMeaningNotItsPlace) {
    // Keys need no drawable size, so none is given.
    const Event event = translate_event(GetParam().event, std::nullopt);
    const auto* input = std::get_if<KeyboardInput>(&event);
    // get_if gives null when the event became something else; stopping here keeps the lines below
    // from reading through it.
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->key, GetParam().key);
    EXPECT_EQ(input->state, GetParam().state);
    EXPECT_EQ(input->shift, GetParam().shift);
}

// Where sym and scancode disagree, sym wins: SDLK_t in B's place is T. With SDLK_UNKNOWN the key
// stays empty and is not guessed from the scancode, though that says R. A repeat is an ordinary
// press, either Shift key would set the modifier tested here by the right one, and Caps Lock does
// not count as Shift.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTranslation,
    ::testing::Values(
        KeyCase{"space", key_event(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE), VirtualKey::Space, ElementState::Pressed},
        KeyCase{"release", key_event(SDL_KEYUP, SDLK_r, SDL_SCANCODE_R), VirtualKey::R, ElementState::Released},
        KeyCase{"repeat_is_a_press", key_event(SDL_KEYDOWN, SDLK_r, SDL_SCANCODE_R, 1), VirtualKey::R,
                ElementState::Pressed},
        // A layout where the key in B's place means something else.
        KeyCase{"layout_moves_keys", key_event(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_B), VirtualKey::T,
                ElementState::Pressed},
        KeyCase{"b", key_event(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_X), VirtualKey::B, ElementState::Pressed},
        KeyCase{"escape", key_event(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), VirtualKey::Escape,
                ElementState::Pressed},
        KeyCase{"f1", key_event(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1), VirtualKey::F1, ElementState::Pressed},
        KeyCase{"f11", key_event(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11), VirtualKey::F11, ElementState::Released},
        KeyCase{"page_down", key_event(SDL_KEYDOWN, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), VirtualKey::PageDown,
                ElementState::Pressed},
        KeyCase{"shot_key", key_event(SDL_KEYDOWN, SDLK_3, SDL_SCANCODE_3), VirtualKey::Digit3, ElementState::Pressed},
        KeyCase{"left_bracket", key_event(SDL_KEYDOWN, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET),
                VirtualKey::LeftBracket, ElementState::Pressed},
        KeyCase{"equals_is_plus", key_event(SDL_KEYDOWN, SDLK_EQUALS, SDL_SCANCODE_EQUALS), VirtualKey::Plus,
                ElementState::Pressed},
        KeyCase{"keypad_minus", key_event(SDL_KEYDOWN, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS), VirtualKey::Minus,
                ElementState::Pressed},
        KeyCase{"right_shift_held", key_event(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, KMOD_RSHIFT),
                VirtualKey::Right, ElementState::Pressed, true},
        KeyCase{"caps_lock_is_no_shift", key_event(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, 0, KMOD_CAPS), VirtualKey::P,
                ElementState::Pressed},
        KeyCase{"other_key", key_event(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q), VirtualKey::Other, ElementState::Pressed},
        KeyCase{"no_virtual_key", key_event(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_R), std::nullopt,
                ElementState::Pressed}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(EventTranslation, SizeChangeReportsTheDrawableSize) {
    // On a high-density display the two sizes differ: the event says 960x540 while the drawable
    // has 1920x1080 pixels. The second must be passed on, since rendering works in pixels.
    const Event event = translate_event(window_event(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 540), DrawableSize{1920, 1080});
    const auto* resized = std::get_if<Resized>(&event);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->width, 1920u);
    EXPECT_EQ(resized->height, 1080u);
}

TEST(EventTranslation, WindowAndQuitEvents) {
    EXPECT_TRUE(std::holds_alternative<RedrawRequested>(translate_event(window_event(SDL_WINDOWEVENT_EXPOSED), {})));
    // Closing the window and SDL's quit both become the same request, so the program needs one way
    // out only.
    EXPECT_TRUE(std::holds_alternative<CloseRequested>(translate_event(window_event(SDL_WINDOWEVENT_CLOSE), {})));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(std::holds_alternative<CloseRequested>(translate_event(quit, {})));
    // Only the size change carries a size: SDL sends RESIZED beside it, which must not count twice.
    EXPECT_TRUE(std::holds_alternative<OtherEvent>(translate_event(window_event(SDL_WINDOWEVENT_RESIZED, 5, 5), {})));
    // An event without a meaning for the program still gives a value, OtherEvent, so callers need
    // not handle an absent result.
    EXPECT_TRUE(std::holds_alternative<OtherEvent>(translate_event(window_event(SDL_WINDOWEVENT_FOCUS_GAINED), {})));
}

TEST(EventTranslation, MouseButtons) {
    const auto button = [](Uint32 type, Uint8 sdl_button) {
        // std::get throws if the event did not become a MouseInput, which fails the test without a
        // check of its own.
        return std::get<MouseInput>(translate_event(mouse_event(type, sdl_button), {}));
    };
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT).button, MouseButton::Left);
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT).state, ElementState::Pressed);
    EXPECT_EQ(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT).state, ElementState::Released);
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT).button, MouseButton::Right);
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE).button, MouseButton::Middle);
    // Side buttons are passed on as Other and not dropped.
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1).button, MouseButton::Other);
}

// The first exit decides: the later call with 7 neither replaces the code 0 nor takes the exit
// back.
TEST(ControlFlowTest, ExitIsFinal) {
    ControlFlow control;
    EXPECT_FALSE(control.exiting());
    control.exit(0);
    control.exit(7);
    EXPECT_TRUE(control.exiting());
    EXPECT_EQ(control.exit_code(), 0);
}

} // namespace
} // namespace tovira
