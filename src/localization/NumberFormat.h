#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <string_view>

namespace hh {

// How a locale groups the digits of a whole number: the separator and the sizes of the groups
// counted from the right, the last size repeating (std::numpunct's grouping: "\3" for
// 1,234,567, "\3\2" for 12,34,567).
struct DigitGrouping {
    char _separator = ',';
    std::string _groups = "\3";

    // The locale's grouping; a locale without one (the "C" locale), or with a separator that is
    // not a single printable ASCII character, groups by threes with ",".
    static DigitGrouping FromLocale(const std::locale& locale);
    // The player's locale, read from the environment once; "," by threes when it names none
    // or one this system does not have.
    static const DigitGrouping& Player();
};

// An integer with thousands separators and no decimals, as money, spares and prices are shown
// (the "N0" format): 1234567 -> "1,234,567", -1500 -> "-1,500" in the player's locale.
std::string FormatN0(int64_t value);
std::string FormatN0(int64_t value, const DigitGrouping& grouping);

// Reads back exactly what FormatN0 writes with the same grouping; false for anything else
// (misplaced separators, stray characters, out of range), leaving `value` alone.
bool ParseN0(std::string_view text, int64_t& value);
bool ParseN0(std::string_view text, int64_t& value, const DigitGrouping& grouping);

}  // namespace hh
