#pragma once

#include <string>

namespace hh {

// The player's own folders, as the XDG base-directory rules name them: progress under
// $XDG_DATA_HOME, settings under $XDG_CONFIG_HOME, each in a "hordehunt" folder. A variable
// that is unset, empty or not an absolute path is ignored, as the rules say, and the default
// under the home folder is used. Empty when there is no home folder either.
class UserFolders {
public:
    static std::string DataDir();    // ~/.local/share/hordehunt by default
    static std::string ConfigDir();  // ~/.config/hordehunt by default
};

}  // namespace hh
