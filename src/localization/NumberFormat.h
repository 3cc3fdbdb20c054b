#pragma once

#include <cstdint>
#include <string>

namespace hh {

// An integer with thousands separators and no decimals, as money, spares and prices are shown:
// 1234567 -> "1,234,567", -1500 -> "-1,500".
std::string FormatN0(int64_t value);

}  // namespace hh
