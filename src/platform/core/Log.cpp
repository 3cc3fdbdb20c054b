#include "platform/core/Log.h"

#include <cstdio>

namespace hh {

namespace {
struct LogState {
    std::vector<std::string> _errors;
    size_t _dropped = 0;
    bool _verbose = false;
};
LogState& State() {
    static LogState state;
    return state;
}
void Write(const char* level, std::string_view message) {
    std::fprintf(stderr, "%s: %.*s\n", level, int(message.size()), message.data());
}
}  // namespace

void Log::Info(std::string_view message) {
    if (State()._verbose)
        Write("info", message);
}
void Log::Warning(std::string_view message) {
    Write("warning", message);
}
void Log::Error(std::string_view message) {
    LogState& state = State();
    if (state._errors.size() < Log::kMaxKeptErrors)
        state._errors.emplace_back(message);
    else
        ++state._dropped;
    Write("error", message);
}
const std::vector<std::string>& Log::Errors() {
    return State()._errors;
}
size_t Log::DroppedErrorCount() {
    return State()._dropped;
}
void Log::ClearErrors() {
    State()._errors.clear();
    State()._dropped = 0;
}
void Log::SetVerbose(bool verbose) {
    State()._verbose = verbose;
}

}  // namespace hh
