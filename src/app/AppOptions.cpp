#include "app/AppOptions.h"

#include <charconv>
#include <cstring>

#include "platform/ads/Ads.h"
#include "platform/core/Log.h"

namespace hh {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

const char* UsageText() {
    return "usage: hordehunt [options]\n"
           "  --scene NAME        scene to open (default \"Main Menu\")\n"
           "  --headless          no window and no sound device; fixed 60 Hz frames\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --assets DIR        packaged assets folder (default: beside the binary)\n"
           "  --data-dir DIR      writable data folder (default: $XDG_DATA_HOME/hordehunt)\n"
           "  --seed N            seed of the random generator\n"
           "  --screenshot F.png  write the last frame of a window run\n"
           "  --window WxH        window size (default 1280x720)\n"
           "  --autoplay          a bot plays through the touch controls\n"
           "  --autoplay-rounds N the bot banks at the tally after N rounds (0: never)\n"
           "  --until-scene NAME  stop after the first frame of the next load of NAME\n"
           "  --record FILE       write live input as an input script\n"
           "  --replay FILE       play an input script\n"
           "  --report FILE       write a JSON summary at exit\n"
           "  --quality Q         low, medium or high graphics, kept for later runs\n"
           "  --ads MODE          rewarded adverts: ready (the house advert, default), none,\n"
           "                      failed, skipped or finished (answered at once)\n"
           "  --verbose           log info lines too\n";
}

bool ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // An empty path would quietly mean "the default" or "here"; it is never what was meant.
        auto path = [&](std::string& out) {
            if (!value(out))
                return false;
            if (out.empty())
                return error = flag + " needs a path, got an empty one", false;
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            o._help = true;
        } else if (flag == "--headless") {
            o._headless = true;
        } else if (flag == "--autoplay") {
            o._autoplay = true;
        } else if (flag == "--verbose") {
            o._verbose = true;
        } else if (flag == "--scene") {
            if (!value(o._scene))
                return false;
            if (o._scene.empty())
                return error = "--scene needs a name", false;
        } else if (flag == "--autoplay-rounds") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, o._autoplayRounds) || o._autoplayRounds < 0)
                return error = "--autoplay-rounds needs a whole number >= 0, got '" +
                               Log::Quote(v) + "'",
                       false;
        } else if (flag == "--until-scene") {
            if (!value(o._untilScene))
                return false;
            if (o._untilScene.empty())
                return error = "--until-scene needs a name", false;
        } else if (flag == "--frames") {
            int64_t n;
            if (!value(v))
                return false;
            if (!ParseNumber(v, n) || n < 0)
                return error = "--frames needs a whole number >= 0, got '" + v + "'", false;
            o._frames = n;
        } else if (flag == "--seconds") {
            if (!value(v))
                return false;
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(s >= 0) || s > 1e7)
                return error = "--seconds needs a number of seconds >= 0, got '" + v + "'", false;
            o._seconds = s;
        } else if (flag == "--assets") {
            if (!path(o._assetsDir))
                return false;
        } else if (flag == "--data-dir") {
            if (!path(o._dataDir))
                return false;
        } else if (flag == "--seed") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, o._seed))
                return error = "--seed needs a whole number >= 0, got '" + v + "'", false;
            o._seedGiven = true;
        } else if (flag == "--screenshot") {
            if (!path(o._screenshot))
                return false;
        } else if (flag == "--window") {
            if (!value(v))
                return false;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 160 || h < 120 || w > 8192 || h > 8192)
                return error =
                           "--window needs WIDTHxHEIGHT (160x120 to 8192x8192), got '" + v + "'",
                       false;
            o._windowWidth = w;
            o._windowHeight = h;
        } else if (flag == "--record") {
            if (!path(o._record))
                return false;
        } else if (flag == "--replay") {
            if (!path(o._replay))
                return false;
        } else if (flag == "--quality") {
            GraphicsQuality q;
            if (!value(v))
                return false;
            if (!ParseQuality(v, q))
                return error = "--quality needs low, medium or high, got '" + Log::Quote(v) + "'",
                       false;
            o._quality = q;
        } else if (flag == "--report") {
            if (!path(o._report))
                return false;
        } else if (flag == "--ads") {
            if (!value(o._ads))
                return false;
            if (!MakeAdProvider(o._ads))
                return error = "--ads needs ready, none, failed, skipped or finished, got '" +
                               Log::Quote(o._ads) + "'",
                       false;
        } else {
            error = "unknown argument '" + Log::Quote(flag) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace hh
