#pragma once

#include <string>

namespace hh {

// The browser build's side of its page (tools/web/index.html): what the page shows and what
// scripts read from it. `window.hordehunt.report()` gives the live run report (the reporter
// given to Install answers it), `window.hordehunt.ready` turns true once the first frame is
// drawn and `stopped` once the last one has run (`saved`, true while everything written is in
// IndexedDB, comes from WebDataFolder). Lines for the player go to the page's note over the canvas
// and to the console. The page calls `Module._hh_web_pause()` when it covers the game (a phone
// held upright), which pauses a game in play as a hidden page does.
class WebPage {
public:
    using Reporter = const char* (*)();
    static void Install(Reporter reporter);
    // The page address's query, with its '?'; empty when there is none.
    static std::string Query();
    // A line over the canvas; an error line is drawn in the error colour and stays.
    static void Show(const std::string& line, bool error);
    // The page's failure message in place of the game, for a game that cannot start here.
    static void Fail(const std::string& message);
    static void SetReady();
    // `window.hordehunt.stopped`: the frame loop has ended (the report stays readable).
    static void SetStopped();
    // The canvas's CSS size in CSS pixels; 0 x 0 when it has no layout yet.
    static void CanvasCssSize(int& width, int& height);
    // Keeps the canvas's drawing buffer at its CSS size times the device's pixel ratio (the
    // page may be resized, rotated or zoomed), telling the window when it changed; once a
    // frame.
    static void FitCanvas();
    // Hidden pages pause the game as a lost focus does, and the fingers that were down are let
    // go: a phone switching apps sends no releases for them.
    static void PauseWhenHidden();
};

}  // namespace hh
