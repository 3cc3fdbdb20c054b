#pragma once

namespace hh {

// The whole program: parses the command line, sets up the folders and servers, opens the
// first scene and runs the frame loop until it is told to stop. Returns the exit status:
// 0 for a normal run, 2 for unusable arguments or content, 1 when a display was there but gave
// no window the game can draw in.
int RunApp(int argc, const char* const* argv);

}  // namespace hh
