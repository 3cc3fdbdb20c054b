#pragma once

#include <cstddef>

// Counts heap allocations made through operator new in this binary, so a benchmark can show
// that a steady-state frame allocates nothing.
namespace hh::bench {
std::size_t AllocationCount();
}
