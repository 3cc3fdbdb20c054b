#include "app/Version.h"

namespace hh {

// The build passes the project's version to this file alone, so a new version rebuilds one file.
const char* GameVersion() {
    return HH_VERSION;
}

}  // namespace hh
