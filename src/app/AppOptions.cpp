/*
 * Turns the command line into an AppOptions. Each word is cut into a flag and perhaps a joined
 * value, then looked up among the switches, the path flags and the table of value parsers, in that
 * order, to find where the value goes. Parsing stops at the first unusable argument with a message
 * in `error`; what was read before it stays set, so the options are of use only when the parse
 * answers true. A flag given twice keeps its last value.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/ads/Ads.h"
#include "platform/core/Log.h"

namespace hh {

namespace {
// Accepts the text only when the number takes up all of it: "60" passes, while "60x", " 60", "+60"
// and "" are refused, as is a number too large for T. "60x" still leaves 60 in `out`, so a caller
// must not rely on `out` after false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

// Flag names and defaults are written out by hand here, so a change to AppOptions or to the
// lookups below needs the same change in this text.
const char* UsageText() {
    return "usage: hordehunt [options]\n"
           "  --scene NAME        scene to open (default \"Main Menu\")\n"
           "  --headless          no window and no sound device; fixed 60 Hz frames\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --assets DIR        packaged assets folder (default: the installed one, else\n"
           "                      assets/ beside the binary)\n"
           "  --data-dir DIR      writable data folder (default: $XDG_DATA_HOME/hordehunt)\n"
           "  --config-dir DIR    settings folder (default: $XDG_CONFIG_HOME/hordehunt)\n"
           "  --seed N            seed of the random generator\n"
           "  --screenshot F.png  write the last frame of a window run\n"
           "  --window WxH        window size (default 1280x720)\n"
           "  --autoplay          a bot plays through the touch controls\n"
           "  --autoplay-rounds N the bot banks at the tally after N rounds (0: never)\n"
           "  --until-scene NAME  stop after the first frame of the next load of NAME\n"
           "  --record FILE       write live input as an input script\n"
           "  --replay FILE       play an input script\n"
           "  --report FILE       write a JSON summary at exit ('-': standard output)\n"
           "  --quality Q         low, medium or high graphics, kept for later runs\n"
           "  --ads MODE          rewarded adverts: ready (the house advert, default), none,\n"
           "                      failed, skipped or finished (answered at once)\n"
           "  --verbose           log info lines too\n"
           "  --version           print the version and exit\n"
           "A flag's value may also be joined to it: --frames=60.\n";
}

namespace {

// The flags that stand alone.
bool* SwitchFor(AppOptions& o, std::string_view flag) {
    if (flag == "--help" || flag == "-h")
        return &o._help;
    if (flag == "--headless")
        return &o._headless;
    if (flag == "--autoplay")
        return &o._autoplay;
    if (flag == "--verbose")
        return &o._verbose;
    if (flag == "--version")
        return &o._version;
    return nullptr;
}

// The flags whose value is a file or folder.
std::string* PathFor(AppOptions& o, std::string_view flag) {
    if (flag == "--assets")
        return &o._assetsDir;
    if (flag == "--data-dir")
        return &o._dataDir;
    if (flag == "--config-dir")
        return &o._configDir;
    if (flag == "--screenshot")
        return &o._screenshot;
    if (flag == "--record")
        return &o._record;
    if (flag == "--replay")
        return &o._replay;
    if (flag == "--report")
        return &o._report;
    return nullptr;
}

// WIDTHxHEIGHT, within what a window can be.
bool ParseWindowSize(const std::string& v, AppOptions& o, std::string& error) {
    const size_t x = v.find('x');
    int w = 0, h = 0;
    // The missing 'x' is tested first, as npos + 1 would wrap round to 0. "1280x720" splits at
    // index 4 into "1280" and "720"; "1280x720x2" leaves "720x2", which ParseNumber refuses. The
    // comma after the message makes the return value false once `error` is set.
    if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
        !ParseNumber(v.substr(x + 1), h) || w < 160 || h < 120 || w > 8192 || h > 8192)
        return error = "--window needs WIDTHxHEIGHT (160x120 to 8192x8192), got '" + v + "'", false;
    o._windowWidth = w;
    o._windowHeight = h;
    return true;
}

using ParseValue = bool (*)(const std::string& v, AppOptions& o, std::string& error);

// The other flags that take a value, each with what makes of it an option, or an error.
struct ValueFlag {
    std::string_view _flag;
    ParseValue _parse;
};

// Lambdas without captures turn into plain function pointers, so the table is a compile-time
// constant. ParseCommandLine finds a new entry here without being changed itself.
constexpr ValueFlag kValueFlags[] = {
    {"--scene",
     [](const std::string& v, AppOptions& o, std::string& error) {
         if (v.empty())
             return error = "--scene needs a name", false;
         o._scene = v;
         return true;
     }},
    {"--frames",
     [](const std::string& v, AppOptions& o, std::string& error) {
         int64_t n;
         if (!ParseNumber(v, n) || n < 0)
             return error = "--frames needs a whole number >= 0, got '" + v + "'", false;
         o._frames = n;
         return true;
     }},
    {"--seconds",
     [](const std::string& v, AppOptions& o, std::string& error) {
         char* end = nullptr;
         const double s = std::strtod(v.c_str(), &end);
         // An empty value is tested by itself because strtod would stop on its terminator and look
         // successful. Written as !(s >= 0), the test also refuses NaN, and the upper bound
         // refuses infinity; "1e3" passes as 1000.
         if (v.empty() || *end != '\0' || !(s >= 0) || s > 1e7)
             return error = "--seconds needs a number of seconds >= 0, got '" + v + "'", false;
         o._seconds = s;
         return true;
     }},
    {"--seed",
     [](const std::string& v, AppOptions& o, std::string& error) {
         // _seed is unsigned, so ParseNumber refuses "-1" by itself and no range test is needed.
         if (!ParseNumber(v, o._seed))
             return error = "--seed needs a whole number >= 0, got '" + v + "'", false;
         o._seedGiven = true;
         return true;
     }},
    {"--autoplay-rounds",
     [](const std::string& v, AppOptions& o, std::string& error) {
         if (!ParseNumber(v, o._autoplayRounds) || o._autoplayRounds < 0)
             return error =
                        "--autoplay-rounds needs a whole number >= 0, got '" + Log::Quote(v) + "'",
                    false;
         return true;
     }},
    {"--until-scene",
     [](const std::string& v, AppOptions& o, std::string& error) {
         if (v.empty())
             return error = "--until-scene needs a name", false;
         o._untilScene = v;
         return true;
     }},
    {"--window", ParseWindowSize},
    {"--quality",
     [](const std::string& v, AppOptions& o, std::string& error) {
         GraphicsQuality q;
         if (!ParseQuality(v, q))
             return error = "--quality needs low, medium or high, got '" + Log::Quote(v) + "'",
                    false;
         o._quality = q;
         return true;
     }},
    {"--ads",
     [](const std::string& v, AppOptions& o, std::string& error) {
         // The call only tests whether the mode is known; what is kept is the name, from which the
         // session makes its own provider.
         if (!MakeAdProvider(v))
             return error = "--ads needs ready, none, failed, skipped or finished, got '" +
                            Log::Quote(v) + "'",
                    false;
         o._ads = v;
         return true;
     }},
};

}  // namespace

bool IsSwitchFlag(std::string_view flag) {
    // SwitchFor needs an options object to point into; only whether it found a field matters, so a
    // scratch one will do.
    AppOptions scratch;
    return SwitchFor(scratch, flag) != nullptr;
}

int ArgumentError(const std::string& what) {
    std::fprintf(stderr, "error: %s\n", Log::Quote(what, Log::kLineLimit).c_str());
    return 2;
}

namespace {

ParseValue ValueParserFor(std::string_view flag) {
    for (const ValueFlag& f : kValueFlags)
        if (f._flag == flag)
            return f._parse;
    return nullptr;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // "--flag=value" is "--flag value"; a value may hold '=' itself.
        const size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        // For "--frames=60" `equals` is 8, which gives the flag "--frames" and later the value
        // "60"; with npos, substr takes the whole word.
        const std::string flag = word.substr(0, equals);
        if (bool* on = SwitchFor(o, flag)) {
            // A joined value is refused even when empty, and "--headless=false" is an error rather
            // than a way to turn the switch off.
            if (equals != std::string::npos)
                return error = flag + " takes no value", false;
            *on = true;
            continue;
        }
        std::string* path = PathFor(o, flag);
        const ParseValue parse = path ? nullptr : ValueParserFor(flag);
        if (!path && !parse)
            return error = "unknown argument '" + Log::Quote(flag) + "'", false;
        // Only the last word can lack its value: otherwise the next word is taken whatever it
        // looks like, so "--scene --headless" asks for a scene named "--headless".
        if (equals == std::string::npos && i + 1 >= argc)
            return error = flag + " needs a value", false;
        // The ++i steps over the value's word, so that the loop does not read it as a flag.
        const std::string value = equals == std::string::npos ? argv[++i] : word.substr(equals + 1);
        if (parse) {
            if (!parse(value, o, error))
                return false;
            continue;
        }
        // An empty path would quietly mean "the default" or "here"; it is never what was meant.
        if (value.empty())
            return error = flag + " needs a path, got an empty one", false;
        *path = value;
    }
    return true;
}

}  // namespace hh
