/*
 * Opens an SDL window with an OpenGL ES 3.0 context, turns SDL's event queue into window state and
 * game input, and puts finished frames on the screen. Create brings up video, window, context and
 * pads in that order, and the destructor takes them down in reverse. Pump shows each event to
 * HandleWindowEvent first and feeds the input system only those it lets through. Present runs the
 * finisher, copies the frame when capturing and then swaps; CapturedFrame and SaveCapturedFrame
 * read that copy.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#if !defined(__EMSCRIPTEN__)
#include <stb_image.h>
#endif
#include <stb_image_write.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"
#include "platform/render/GlApi.h"
#include "platform/render/SdlInput.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace hh {

namespace {

// The leak checker looks at memory after the display has closed, when the GL driver has been
// unloaded: what only the driver's own globals still pointed to would then read as leaked,
// from a module nobody can name. A sanitizer build keeps the driver loaded, so that memory
// stays in view and only a leak of ours is reported.
void KeepGraphicsDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // Walks the modules loaded at this moment, so it must run after the context exists and has
    // brought the driver in. RTLD_NOLOAD loads nothing new, and RTLD_NODELETE keeps a module
    // mapped even after its last close.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("/dri/") != std::string_view::npos ||
                name.find("libgallium") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; another value would end it at this module.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    // The name the desktop shows for the game (its screen-saver inhibition, its sound stream).
    SDL_SetHint(SDL_HINT_APP_NAME, options._title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError();
        return nullptr;
    }
    // When the display does not answer SDL falls back to drawing off screen, a window nobody
    // sees; that is only wanted when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint may be a list such as "x11,dummy", so finding the driver's name anywhere in it
    // counts as asking for it.
    if ((driver == "offscreen" || driver == "dummy") &&
        !(asked && std::string_view(asked).find(driver) != std::string_view::npos)) {
        error = "cannot open a display: no X11 or Wayland server answers";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before the loop below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Multisampling smooths the low-poly edges; drop it where the display cannot give it, and
    // on software rasterisers (Xvfb), where it costs several times the frame.
    for (int samples : {4, 0}) {
        // The sample count is fixed with the window, so each round makes a new one. On llvmpipe
        // the first round (4 samples) drops its context and destroys its window; the second (0
        // samples) skips the renderer check and keeps what it gets.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        w->_window =
            SDL_CreateWindow(options._title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options._width, options._height, flags);
        if (!w->_window)
            continue;
        w->_context = SDL_GL_CreateContext(w->_window);
        if (w->_context && samples) {
            // SDL_GL_CreateContext has left the new context current, which glGetString needs.
            const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            const std::string name = renderer ? renderer : "";
            if (name.find("llvmpipe") != std::string::npos ||
                name.find("softpipe") != std::string::npos ||
                name.find("swrast") != std::string::npos) {
                SDL_GL_DeleteContext(w->_context);
                w->_context = nullptr;
            }
        }
        if (w->_context)
            break;
        SDL_DestroyWindow(w->_window);
        // Cleared so that neither the check after the loop nor the destructor takes the destroyed
        // window for a live one.
        w->_window = nullptr;
    }
    if (!w->_window || !w->_context) {
        error = std::string("cannot create an OpenGL ES 3.0 window: ") + SDL_GetError();
        // Both pointers are null or the window is gone here, so the destructor leaves the video
        // subsystem alone and it has to be quit by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_window, w->_context);
    KeepGraphicsDriverLoaded();
    if (GlContextVersion() < 30) {
        error = "the display gives OpenGL ES " + std::to_string(GlContextVersion()) +
                ", the game needs 3.0";
        // The window and context belong to `w` by now, so its destructor closes them and quits the
        // video subsystem; quitting it here too would release it twice.
        return nullptr;
    }
    // An interval of -1 asks for adaptive sync, which shows a late frame at once instead of
    // waiting for the next refresh. Where that is refused, plain sync is used.
    if (options._vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!options._vsync)
        SDL_GL_SetSwapInterval(0);
    if (!options._iconPath.empty())
        w->SetIcon(options._iconPath);
    // BeginFrame refuses to draw while the drawable size is zero, so the sizes are read before the
    // first frame rather than on the first resize event.
    w->RefreshSizes();
    // Without pads the game still plays; the pads plugged in announce themselves as added
    // devices on the first pump.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        w->_padsStarted = true;
    else
        Log::Warning(std::string("input: no gamepad support: ") + SDL_GetError());
    return w;
}

Window::~Window() {
    // Pads are closed before their subsystem quits, and the context goes before the window it
    // draws to.
    for (const auto& [id, controller] : _pads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    _pads.clear();
    if (_padsStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
    // When Create fails without a window it has already quit the video subsystem, and both
    // pointers are null.
    if (_window || _context)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last part of SDL to close shuts it down whole, so what SDL started for the display
    // (its D-Bus connection) goes too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

bool Window::HasTouchScreen() const {
    return SDL_GetNumTouchDevices() > 0;
}

bool Window::QuitsFromInside() const {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

bool Window::ShowError(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

void Window::SetIcon(const std::string& pngPath) {
#if defined(__EMSCRIPTEN__)
    // A page's icon is the browser's business.
    (void)pngPath;
#else
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the PNG holds, which the row length of
    // width * 4 and the surface format below rely on.
    stbi_uc* pixels = stbi_load(pngPath.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Warning("window icon '" + pngPath + "' cannot be read: " + stbi_failure_reason());
        return;
    }
    // The surface borrows `pixels` without copying them, so they are freed only after the surface
    // is.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(_window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
#endif
}

// The window size is in desktop units and the drawable size in pixels; on a display scaled by two
// they may be 1280x720 and 2560x1440.
void Window::RefreshSizes() {
    SDL_GetWindowSize(_window, &_width, &_height);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
}

// Empties the queue. The window handles an event before the input system does, so a resize has
// already refreshed the sizes when the event is passed on.
void Window::Pump(InputSystem& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (HandleWindowEvent(event))
            FeedSdlEvent(event, input);
}

void Window::OpenPad(int deviceIndex) {
    if (!_padsStarted)
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("input: cannot open a gamepad: ") + SDL_GetError());
        return;
    }
    // The device index serves only to open the pad; the instance id stays the same while it is
    // plugged in, and ClosePad finds it by that.
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const auto& pad : _pads) {
        if (pad.first == id) {
            // SDL announces a pad twice at start-up.
            SDL_GameControllerClose(controller);
            return;
        }
    }
    _pads.emplace_back(id, controller);
}

// An id that is not in the list, such as that of a pad that failed to open, changes nothing.
void Window::ClosePad(int32_t instanceId) {
    for (size_t i = 0; i < _pads.size(); ++i) {
        if (_pads[i].first != instanceId)
            continue;
        SDL_GameControllerClose(static_cast<SDL_GameController*>(_pads[i].second));
        _pads.erase(_pads.begin() + std::ptrdiff_t(i));
        return;
    }
}

bool Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        // For an added pad `which` is a device index, for a removed one an instance id.
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);
            break;
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED)
                RefreshSizes();
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                _closeRequested = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Alt+Enter is the desktop's full-screen key, never the game's Return.
            if (event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (event.key.keysym.mod & KMOD_ALT)) {
                // Key repeats and the release do not toggle, but they are withheld from the game
                // like the press.
                if (event.type == SDL_KEYDOWN && !event.key.repeat)
                    SetFullscreen(!_fullscreen);
                return false;
            }
            // Unlike Alt+Enter, F11 toggles and is still passed on to the input system.
            if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
                !event.key.repeat)
                SetFullscreen(!_fullscreen);
            break;
        default:
            break;
    }
    return true;
}

// The flag follows only a successful switch, so Fullscreen() keeps telling the mode in force after
// a refusal.
void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        _fullscreen = fullscreen;
    RefreshSizes();
}

bool Window::BeginFrame() {
    return _window && _context && SDL_GL_MakeCurrent(_window, _context) == 0 &&
           _drawableWidth > 0 && _drawableHeight > 0;
}

void Window::Present() {
    // Drawing and reading back need the context current and a drawable with some area; otherwise
    // the frame is dropped, and an earlier captured one stays.
    if (!BeginFrame())
        return;
    // The finisher runs before the copy, so the 2D layer is in captured frames too.
    if (_finisher)
        _finisher();
    // The copy is taken before the swap, because the back buffer's contents are undefined
    // afterwards.
    if (_capture) {
        _frameWidth = _drawableWidth;
        _frameHeight = _drawableHeight;
        const size_t stride = size_t(_frameWidth) * 4;
        _frame.resize(stride * size_t(_frameHeight));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _frameWidth, _frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, _frame.data());
        // Blending can leave any alpha in the buffer, which would make a saved image partly
        // transparent, so bytes 3, 7, 11 and so on are made opaque.
        for (size_t i = 3; i < _frame.size(); i += 4)
            _frame[i] = 255;
        // GL rows run from the bottom; images from the top.
        _row.resize(stride);
        // Swaps rows in pairs from the outside in. With 5 rows, 0 and 4 then 1 and 3 change
        // places, and row 2 stays.
        for (int y = 0; y < _frameHeight / 2; ++y) {
            uint8_t* a = _frame.data() + size_t(y) * stride;
            uint8_t* b = _frame.data() + size_t(_frameHeight - 1 - y) * stride;
            std::memcpy(_row.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, _row.data(), stride);
        }
    }
    SDL_GL_SwapWindow(_window);
}

// The reference is to the live buffer, which the next captured frame overwrites.
const std::vector<uint8_t>& Window::CapturedFrame(int& width, int& height) const {
    width = _frameWidth;
    height = _frameHeight;
    return _frame;
}

bool Window::SaveCapturedFrame(const std::string& pngPath, std::string& error) const {
    if (_frame.empty()) {
        error = "no frame was drawn to save";
        return false;
    }
    std::string png;
    // The encoder may hand over the PNG in several pieces, so they are gathered in memory and the
    // file is written in one go.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, _frameWidth, _frameHeight, 4, _frame.data(),
                                _frameWidth * 4)) {
        error = "cannot encode the frame for '" + pngPath + "'";
        return false;
    }
    return OutputFile::WriteWhole(pngPath, png, error);
}

}  // namespace hh
