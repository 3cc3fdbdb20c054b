#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

// The engine's log: one line per message on standard error. The first errors are also kept,
// so that the run report can list them and tests can assert them; later ones are only counted,
// so an error repeated every frame cannot grow without bound.
class Log {
public:
    static constexpr size_t kMaxKeptErrors = 200;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    // The kept errors, oldest first.
    static const std::vector<std::string>& Errors();
    // Errors written since the last clear beyond the kept ones.
    static size_t DroppedErrorCount();
    static void ClearErrors();
    // Info lines are quiet by default in tests and headless runs; the app switches them on.
    static void SetVerbose(bool verbose);

    // Input quoted in a message: control bytes escaped (\xNN), and text over `limit` bytes cut
    // to its start and end with the number of bytes left out between them, so a huge or binary
    // name still gives one short, readable line.
    static std::string Quote(std::string_view text, size_t limit = kQuoteLimit);
    // Every line goes out through Quote with this larger limit, whatever its callers quoted.
    static constexpr size_t kQuoteLimit = 200;
    static constexpr size_t kLineLimit = 1000;
};

}  // namespace hh
