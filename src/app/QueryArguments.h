#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

// The command line of the browser build, read from its page's address: each query parameter
// is the flag of the same name without its dashes, so `?scene=Old%20Farm&seed=5&autoplay=1`
// is `--scene "Old Farm" --seed 5 --autoplay`, parsed by the same ParseCommandLine.
struct QueryArguments {
    std::vector<std::string> _args;      // as argv, the program's name first
    std::vector<std::string> _warnings;  // one line for each parameter left out
    std::string _error;                  // one line when the address cannot be used
};

// Flags that mean nothing in a browser (files and folders of a desktop, a window size, running
// without a window) are left out with a warning, as are names the game has no flag for (an
// address passed round picks up parameters of its own). A switch is on for 1, true, yes, on or
// no value, off for 0, false, no or off; any other value is an error. Values are decoded as a
// browser encodes them (%XX, + for a space); a broken escape stays as it was written.
QueryArguments ArgumentsFromQuery(std::string_view query);

// Decodes one query component.
std::string DecodeQueryComponent(std::string_view text);

}  // namespace hh
