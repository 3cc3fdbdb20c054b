/*
 * Joins the C++ game to the browser page around it. Calls outward go through small JavaScript
 * snippets that set flags on `window.hordehunt` and call hooks on `Module` where the page has
 * defined them; calls inward arrive through the two exported C functions at the end. Install has
 * to run before SetReady and SetStopped, because it creates the object they write to. Page changes
 * such as hiding or resizing reach the game as SDL events pushed on its queue.
 */
#include "app/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>

namespace hh {

namespace {

WebPage::Reporter gReporter = nullptr;
constexpr const char* kCanvas = "#canvas";

// clang-format off
EM_JS(void, hh_page_install, (), {
    var api = window.hordehunt = window.hordehunt || {};
    api.ready = false;
    api.stopped = false;
    api.report = function() { return JSON.parse(UTF8ToString(Module["_hh_web_report"]())); };
});

// The string is allocated on the C heap, so the caller owns it and must free it.
EM_JS(char*, hh_page_query, (), {
    return allocateUTF8(String(window.location.search || ""));
});

// An error line is not logged to the console here; Refuse in WebMain.cpp hands it to ArgumentError
// first.
EM_JS(void, hh_page_show, (const char* text, int error), {
    var line = UTF8ToString(text);
    if (typeof Module["showNote"] === "function")
        Module["showNote"](line);
    if (!error)
        console.log(line);
});

EM_JS(void, hh_page_fail, (const char* text), {
    if (typeof Module["fail"] === "function")
        Module["fail"](UTF8ToString(text));
});

EM_JS(void, hh_page_ready, (), {
    window.hordehunt.ready = true;
    if (typeof Module["onReady"] === "function")
        Module["onReady"]();
});

EM_JS(void, hh_page_stopped, (), {
    window.hordehunt.stopped = true;
});
// clang-format on

// Pushes what a phone's window would send when the app goes to the background.
void PushLeaving() {
    SDL_Event leaving{};
    leaving.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&leaving);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        focus.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&focus);
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden)
        PushLeaving();
    return EM_FALSE;
}

}  // namespace

void WebPage::Install(Reporter reporter) {
    gReporter = reporter;
    hh_page_install();
}

std::string WebPage::Query() {
    char* text = hh_page_query();
    std::string query = text ? text : "";
    std::free(text);
    return query;
}

void WebPage::Show(const std::string& line, bool error) {
    hh_page_show(line.c_str(), error ? 1 : 0);
}

void WebPage::Fail(const std::string& message) {
    hh_page_fail(message.c_str());
}

void WebPage::SetReady() {
    hh_page_ready();
}

void WebPage::SetStopped() {
    hh_page_stopped();
}

void WebPage::CanvasCssSize(int& width, int& height) {
    // If the size query fails these zeros stand, and StartGame then falls back to the window size
    // in the options.
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    width = int(std::lround(w));
    height = int(std::lround(h));
}

void WebPage::FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return;
    const double ratio = emscripten_get_device_pixel_ratio();
    // A canvas of 800x600 CSS pixels at a ratio of 1.5 gets a 1200x900 drawing buffer, while the
    // event below still carries 800x600.
    const int width = int(std::lround(cssWidth * ratio));
    const int height = int(std::lround(cssHeight * ratio));
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &current, &currentHeight);
    // Setting a canvas's size clears it even when the size is the same, so an unchanged frame
    // stops here and pushes no event.
    if (width <= 0 || height <= 0 || (width == current && height == currentHeight))
        return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    // The window reads its drawable size again on this event.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = int(std::lround(cssWidth));
    resized.window.data2 = int(std::lround(cssHeight));
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        resized.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&resized);
}

void WebPage::PauseWhenHidden() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibilityChange);
}

}  // namespace hh

// The C linkage and the keepalive mark preserve the name the page's script looks up on `Module`.
// The text belongs to the reporter, whose next call overwrites it; the script copies it at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hh_web_report() {
    return hh::gReporter ? hh::gReporter() : "{}";
}

// The page covers the game (a phone turned upright): a game in play pauses as when hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void hh_web_pause() {
    hh::PushLeaving();
}
