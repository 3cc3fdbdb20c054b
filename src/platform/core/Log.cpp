/*
 * Writes log lines to standard error and keeps the first errors for later reading. Info, Warning
 * and Error pass their text through Quote before Write, so control bytes cannot break a line in
 * two. The kept errors, the dropped count and the verbose flag share one static state, which is
 * not locked.
 */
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
void Escape(std::string_view text, std::string& out) {
    for (const char ch : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative. As unsigned they
        // pass unchanged, so UTF-8 text survives, while a newline becomes \x0A.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7f) {
            out += ch;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
}
void Write(const char* level, std::string_view message) {
    // The length is given because a string_view need not end in a NUL.
    std::fprintf(stderr, "%s: %.*s\n", level, int(message.size()), message.data());
}
}  // namespace

std::string Log::Quote(std::string_view text, size_t limit) {
    std::string out;
    if (text.size() <= limit) {
        Escape(text, out);
        return out;
    }
    // The end of a long message usually says what is wrong; keep both ends.
    const size_t head = limit / 2, tail = limit - head;
    // With a limit of 200, a 1000-byte text keeps 100 bytes at each end around "...(800
    // bytes)...". The limit counts bytes before escaping, so the result can be longer.
    Escape(text.substr(0, head), out);
    out += "...(" + std::to_string(text.size() - head - tail) + " bytes)...";
    Escape(text.substr(text.size() - tail), out);
    return out;
}

void Log::Info(std::string_view message) {
    if (State()._verbose)
        Write("info", Quote(message, kLineLimit));
}
void Log::Warning(std::string_view message) {
    Write("warning", Quote(message, kLineLimit));
}
void Log::Error(std::string_view message) {
    LogState& state = State();
    const std::string line = Quote(message, kLineLimit);
    // The kept line is the quoted one, same as printed. Once the list is full an error is still
    // printed, but only counted.
    if (state._errors.size() < Log::kMaxKeptErrors)
        state._errors.push_back(line);
    else
        ++state._dropped;
    Write("error", line);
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
