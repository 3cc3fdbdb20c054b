#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

// The engine's log: one line per message on standard error. Errors are also kept, so that the
// run report can list them and tests can assert them.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    static const std::vector<std::string>& Errors();
    static void ClearErrors();
    // Info lines are quiet by default in tests and headless runs; the app switches them on.
    static void SetVerbose(bool verbose);
};

}  // namespace hh
