#include "platform/store/JournalMode.h"

namespace hh {

const char* JournalModeStatement() {
    return "PRAGMA journal_mode=DELETE";
}

}  // namespace hh
