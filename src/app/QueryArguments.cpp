/*
 * Turns a web address's query string into an argv-style list plus warnings and an error.
 * ArgumentsFromQuery cuts the text at each '&', then at the first '=', and only then decodes both
 * halves, so an escaped '&' or '=' stays inside its name or value. Desktop-only and unknown names
 * end as warnings, while a switch becomes a bare flag or nothing. Any other known flag is followed
 * by its value as a separate entry, so spaces need no quoting.
 */
#include "app/QueryArguments.h"

#include <array>

#include "app/AppOptions.h"
#include "platform/core/Log.h"

namespace hh {

namespace {

// The flags that need a file, a folder or a desktop to mean anything.
constexpr std::array<std::string_view, 9> kDesktopOnly = {"headless",   "data-dir", "config-dir",
                                                          "record",     "replay",   "report",
                                                          "screenshot", "window",   "assets"};

// Returns -1 for a character that is not a hex digit, which DecodeQueryComponent uses to spot a
// broken escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDesktopOnly(std::string_view name) {
    for (std::string_view flag : kDesktopOnly)
        if (flag == name)
            return true;
    return false;
}

// The flags ParseCommandLine knows, found by asking it: a value that it refuses for a reason
// other than an unknown name is still a known flag.
bool IsKnownFlag(const std::string& flag) {
    if (IsSwitchFlag(flag))
        return true;
    AppOptions scratch;
    std::string error;
    const char* argv[] = {"hordehunt", flag.c_str()};
    ParseCommandLine(2, argv, scratch, error);
    // The flag was offered without a value, so one that needs a value may fail here and still
    // count as known. This leans on the wording of ParseCommandLine's error: if that prefix
    // changed, every name would pass.
    return error.rfind("unknown argument", 0) != 0;
}

// 1 on, 0 off, -1 neither.
int SwitchValue(const std::string& value) {
    // The empty string counts as on, so "?autoplay" and "?autoplay=" both switch it on. Matching
    // is case-sensitive: "True" gives -1.
    for (const char* on : {"", "1", "true", "yes", "on"})
        if (value == on)
            return 1;
    for (const char* off : {"0", "false", "no", "off"})
        if (value == off)
            return 0;
    return -1;
}

}  // namespace

std::string DecodeQueryComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a '/'. The two digits are then skipped so they are not
            // copied as well.
            out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

QueryArguments ArgumentsFromQuery(std::string_view query) {
    QueryArguments result;
    result._args.push_back("hordehunt");
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    // A bad switch value ends the loop, so later parameters are not looked at.
    while (!query.empty() && result._error.empty()) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        // For "a=1&b=2" the part is "a=1" and "b=2" remains; with no '&' left the query becomes
        // empty and the loop ends.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty())
            continue;
        const size_t eq = part.find('=');
        const std::string name = DecodeQueryComponent(part.substr(0, eq));
        const std::string value = eq == std::string_view::npos
                                      ? std::string()
                                      : DecodeQueryComponent(part.substr(eq + 1));
        const std::string flag = "--" + name;
        // Tested before IsKnownFlag, so a desktop flag gets its own warning whether or not the
        // parser knows it.
        if (IsDesktopOnly(name)) {
            result._warnings.push_back("'" + Log::Quote(name) +
                                       "' has no meaning in a browser; it is left out");
        } else if (name.empty() || name.front() == '-' || !IsKnownFlag(flag)) {
            result._warnings.push_back("'" + Log::Quote(name) +
                                       "' is not a flag of the game; it is left out");
        } else if (IsSwitchFlag(flag)) {
            const int on = SwitchValue(value);
            if (on < 0)
                result._error = flag + " is on or off (1 or 0), got '" + Log::Quote(value) + "'";
            else if (on == 1)
                result._args.push_back(flag);
        } else {
            result._args.push_back(flag);
            result._args.push_back(value);
        }
    }
    return result;
}

}  // namespace hh
