#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/GraphicsQuality.h"

namespace hh {

// What the command line asked for.
struct AppOptions {
    std::string _scene = "Main Menu";
    bool _headless = false;
    std::optional<int64_t> _frames;
    std::optional<double> _seconds;
    std::string _assetsDir;  // empty: the folder installed beside the binary
    std::string _dataDir;    // empty: $XDG_DATA_HOME/hordehunt or ~/.local/share/hordehunt
    std::string _configDir;  // empty: $XDG_CONFIG_HOME/hordehunt or ~/.config/hordehunt
    uint64_t _seed = 1;
    bool _seedGiven = false;
    std::string _screenshot;
    int _windowWidth = 1280;
    int _windowHeight = 720;
    bool _autoplay = false;
    int _autoplayRounds = 0;  // tallies the bot continues through before banking; 0: no limit
    std::string _untilScene;  // stop after the first frame of the next load of this scene
    std::string _record;
    std::string _replay;
    std::string _report;         // "-": standard output, which then carries nothing else
    std::string _ads = "ready";  // how rewarded adverts behave (see MakeAdProvider)
    bool _verbose = false;
    std::optional<GraphicsQuality> _quality;  // unset: the lasting setting
    bool _help = false;
    bool _version = false;

    bool ReportToStandardOutput() const { return _report == "-"; }
};

// Parses argv; false with `error` set for unusable arguments. A flag's value follows it
// ("--frames 60") or is joined to it by '=' ("--frames=60").
bool ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::string& error);
const char* UsageText();
// Writes the one line an unusable argument gets ("error: ..." on standard error); returns the
// exit status that goes with it, 2.
int ArgumentError(const std::string& what);
// Whether `flag` ("--autoplay") stands alone, taking no value.
bool IsSwitchFlag(std::string_view flag);

}  // namespace hh
