#include "localization/NumberFormat.h"

namespace hh {

std::string FormatN0(int64_t value) {
    // Work on the magnitude as unsigned so the most negative value has a magnitude too.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    char reversed[32];
    int length = 0;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed[length++] = ',';
        reversed[length++] = char('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0)
        reversed[length++] = '-';
    return std::string(std::make_reverse_iterator(reversed + length),
                       std::make_reverse_iterator(reversed));
}

}  // namespace hh
