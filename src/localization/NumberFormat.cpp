#include "localization/NumberFormat.h"

#include <charconv>
#include <climits>
#include <iterator>
#include <stdexcept>

namespace hh {

namespace {

bool UsableSeparator(char c) {
    // A byte of a multi-byte character or a digit would make the number unreadable.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f && !(c >= '0' && c <= '9') && c != '-' && c != '+';
}

}  // namespace

DigitGrouping DigitGrouping::FromLocale(const std::locale& locale) {
    DigitGrouping grouping;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    const std::string groups = punct.grouping();
    const char separator = punct.thousands_sep();
    if (groups.empty() || groups[0] <= 0 || groups[0] == CHAR_MAX || !UsableSeparator(separator))
        return grouping;
    grouping._separator = separator;
    grouping._groups = groups;
    return grouping;
}

const DigitGrouping& DigitGrouping::Player() {
    static const DigitGrouping player = [] {
        try {
            return FromLocale(std::locale(""));
        } catch (const std::runtime_error&) {
            return DigitGrouping{};  // LANG names a locale this system lacks
        }
    }();
    return player;
}

std::string FormatN0(int64_t value) {
    return FormatN0(value, DigitGrouping::Player());
}

std::string FormatN0(int64_t value, const DigitGrouping& grouping) {
    // Work on the magnitude as unsigned so the most negative value has a magnitude too.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    char reversed[48];
    int length = 0;
    size_t groupIndex = 0;
    int inGroup = 0;
    do {
        const int size = grouping._groups.empty() ? 0 : int(grouping._groups[groupIndex]);
        // A size of 0 or less (CHAR_MAX too) ends the grouping: the rest is one run of digits.
        if (size > 0 && size != CHAR_MAX && inGroup == size) {
            reversed[length++] = grouping._separator;
            inGroup = 0;
            if (groupIndex + 1 < grouping._groups.size())
                ++groupIndex;
        }
        reversed[length++] = char('0' + magnitude % 10);
        magnitude /= 10;
        ++inGroup;
    } while (magnitude != 0);
    if (value < 0)
        reversed[length++] = '-';
    return std::string(std::make_reverse_iterator(reversed + length),
                       std::make_reverse_iterator(reversed));
}

bool ParseN0(std::string_view text, int64_t& value) {
    return ParseN0(text, value, DigitGrouping::Player());
}

bool ParseN0(std::string_view text, int64_t& value, const DigitGrouping& grouping) {
    const bool negative = !text.empty() && text.front() == '-';
    char digits[24];
    size_t count = 0;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] == grouping._separator)
            continue;
        if (text[i] < '0' || text[i] > '9' || count == sizeof digits)
            return false;
        digits[count++] = text[i];
    }
    if (count == 0)
        return false;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits, digits + count, magnitude);
    if (error != std::errc() || end != digits + count)
        return false;
    if (magnitude > (negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX)))
        return false;
    const int64_t parsed = negative ? int64_t(uint64_t(0) - magnitude) : int64_t(magnitude);
    // Separators must stand exactly where the format puts them, and no leading zeros or "-0".
    if (FormatN0(parsed, grouping) != text)
        return false;
    value = parsed;
    return true;
}

}  // namespace hh
