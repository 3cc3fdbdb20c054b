#pragma once

#include <cstdlib>
#include <string>

#include "platform/render/Window.h"

namespace hh::test {

// The one real window of a test process, opened at the first call and kept until the process
// ends. Closing it would unload the GL driver, and the driver's own leftovers would then show
// under the leak checker without a module to name them by. Returns null, with the reason in
// `why`, where no display can be opened (run the suite under xvfb-run -a to include them).
inline Window* SharedTestWindow(int width, int height, std::string& why) {
    static Window* window = nullptr;
    static std::string reason;
    if (!window && reason.empty()) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            reason = "no DISPLAY or WAYLAND_DISPLAY (run under xvfb-run -a)";
        } else {
            WindowOptions options;
            options._width = width;
            options._height = height;
            options._vsync = false;
            window = Window::Create(options, reason).release();
        }
    }
    why = reason;
    return window;
}

}  // namespace hh::test
