// The program's own event types and the loop's control value; no SDL types here.
#pragma once

#include "shader_files.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace tovira {

enum class StartCause { Init, Poll };
enum class ElementState { Pressed, Released };
// The demo reads the first five; the makers' player the rest as well.
enum class VirtualKey {
    Space, B, R, T, Escape, F1, F11,
    F2, Left, Right, PageUp, PageDown, Home, L, P, H, LeftBracket, RightBracket, Minus, Plus,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6,
    Other
};
enum class MouseButton { Left, Right, Middle, Other };

struct NewIteration {
    StartCause cause;
};
struct RedrawRequested {};
// The drawable's size in physical pixels.
struct Resized {
    std::uint32_t width;
    std::uint32_t height;
};
struct CloseRequested {};
struct KeyboardInput {
    std::optional<VirtualKey> key; // empty for a key with no virtual key
    ElementState state;
    bool shift = false; // either Shift key held
};
struct MouseInput {
    MouseButton button;
    ElementState state;
};
struct LoopDestroyed {};
// The GL context and every object in it are gone (a browser's GPU reset, or memory
// reclaimed); it may come back later, empty.
struct ContextLost {};
struct ContextRestored {};
// The files one R event asked for, from a source that could not read them at once.
struct ShaderFilesArrived {
    ShaderFiles files;
};
// Delivered for everything the program does not read.
struct OtherEvent {};

using Event = std::variant<NewIteration, RedrawRequested, Resized, CloseRequested, KeyboardInput,
                           MouseInput, LoopDestroyed, ContextLost, ContextRestored, ShaderFilesArrived, OtherEvent>;

// The loop polls until a handler asks it to exit with a code. An exit request is
// final: nothing takes it back.
class ControlFlow {
  public:
    void exit(std::int32_t code) {
        if (!exit_code_) exit_code_ = code;
    }
    bool exiting() const { return exit_code_.has_value(); }
    std::int32_t exit_code() const { return exit_code_.value_or(0); }

  private:
    std::optional<std::int32_t> exit_code_;
};

class EventHandler {
  public:
    virtual ~EventHandler() = default;
    virtual void handle_event(const Event& event, ControlFlow& control) = 0;
};

} // namespace tovira
