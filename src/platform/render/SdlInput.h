#pragma once

// Platform-internal: SDL's events in the input system's terms, for the window's pump (and the
// tests that play SDL's part).
union SDL_Event;

namespace hh {

class InputSystem;

// Hands `input` what `event` says of the keys, the pointers and the pads; a closed window asks
// it to quit, and a lost focus or an app sent away releases what was held. Pointer positions
// are in drawable pixels of `input`'s screen. The window's own business (its size, full
// screen, opening pads) is the window's.
void FeedSdlEvent(const SDL_Event& event, InputSystem& input);

}  // namespace hh
