/*
 * Translates one SDL event at a time into the engine's own input events and feeds them to the
 * InputSystem passed in. Mouse and touch both end up as pointer events in screen pixels, told
 * apart by pointer id, while keys and pads keep SDL's numbering. Nothing is kept between calls, so
 * the order in which events are fed is the order the input system sees. Event types without a case
 * are dropped.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/InputNames.h"

namespace hh {

namespace {

// The build stops here if SDL's numbers ever differ from the ones the key lookup is given as plain
// integers.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_W == 26 && SDL_SCANCODE_ESCAPE == 41 &&
                  SDL_SCANCODE_SPACE == 44 && SDL_SCANCODE_F11 == 68 && SDL_SCANCODE_UP == 82 &&
                  SDL_SCANCODE_LSHIFT == 225 && SDL_SCANCODE_DELETE == 76,
              "the key table uses SDL's scancodes");
// Axis and button numbers are passed on below exactly as SDL reports them, so these values must
// hold.
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5 && SDL_CONTROLLER_BUTTON_A == 0 &&
                  SDL_CONTROLLER_BUTTON_START == 6 && SDL_CONTROLLER_BUTTON_RIGHTSHOULDER == 10,
              "the pad mapping uses SDL's numbering");

// Mouse coordinates are in window units, which differ from drawable pixels on dense screens.
Vec2 MouseToPixels(uint32_t windowId, int x, int y, Vec2 screen) {
    // Stays at 1 when the id is 0, the window no longer exists or its size is zero, which also
    // avoids dividing by zero. A 1280-wide window on a 2560-pixel screen gives 2, so x = 100
    // becomes 200.
    Vec2 scale(1, 1);
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0)
            scale = Vec2(screen.x / float(w), screen.y / float(h));
    }
    return Vec2(float(x), float(y)) * scale;
}

float PadAxisValue(int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
    const float v = float(raw) / 32767.0f;
    return v < -1 ? -1 : (v > 1 ? 1 : v);
}

}  // namespace

void FeedSdlEvent(const SDL_Event& event, InputSystem& input) {
    const Vec2 screen = input.ScreenSize();
    switch (event.type) {
        case SDL_QUIT:
            input.RequestQuit();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            // A phone switching apps sends no releases for the fingers that were down.
            input.Feed(InputEvent::ReleaseEverything());
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                input.Feed(InputEvent::FocusGone());
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys repeat their down event; only the real press and release go through.
            if (event.key.repeat)
                return;
            const int key = input::KeyFromScancode(int(event.key.keysym.scancode));
            // A negative result marks a scancode without a key here, which is ignored.
            if (key >= 0)
                input.Feed(InputEvent::KeyChange(key, event.type == SDL_KEYDOWN));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches already come as fingers; SDL's mouse copies of them would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            input.Feed(InputEvent::PointerAt(
                0, event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::kDown : InputEvent::kUp,
                MouseToPixels(event.button.windowID, event.button.x, event.button.y, screen)));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return;
            // Moves are fed whether or not the button is down.
            input.Feed(InputEvent::PointerAt(
                0, InputEvent::kMove,
                MouseToPixels(event.motion.windowID, event.motion.x, event.motion.y, screen)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // And the other way round: fingers SDL makes up from the mouse.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return;
            const uint8_t phase =
                event.type == SDL_FINGERDOWN
                    ? InputEvent::kDown
                    : (event.type == SDL_FINGERMOTION ? InputEvent::kMove : InputEvent::kUp);
            // SDL gives finger positions as fractions of the window, so they scale straight to
            // pixels. The id is shifted by one because pointer 0 is the mouse: finger 0 becomes
            // pointer 1.
            input.Feed(InputEvent::PointerAt(
                int64_t(event.tfinger.fingerId) + 1, phase,
                Vec2(event.tfinger.x * screen.x, event.tfinger.y * screen.y)));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removal SDL puts the instance id in this field, the same id the axis and
            // button events carry.
            input.Feed(InputEvent::PadRemoved(event.cdevice.which));
            return;
        case SDL_CONTROLLERAXISMOTION:
            input.Feed(InputEvent::PadAxisMoved(event.caxis.which, event.caxis.axis,
                                                PadAxisValue(event.caxis.value)));
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            input.Feed(InputEvent::PadButtonChange(event.cbutton.which, event.cbutton.button,
                                                   event.type == SDL_CONTROLLERBUTTONDOWN));
            return;
        default:
            return;
    }
}

}  // namespace hh
