// SDL's own events for another part of the backend before they are translated: Dear
// ImGui's input for the player's HUD.
#pragma once

union SDL_Event;

namespace tovira {

using NativeEventHook = void (*)(const SDL_Event& event);
// One hook at most; nullptr removes it.
void set_native_event_hook(NativeEventHook hook);

} // namespace tovira
