#pragma once

#include <string>

namespace hh {

// The browser build's data folder: a folder of the in-memory file system kept in the
// browser's IndexedDB. Mount loads what the browser kept, then calls `ready`; only then may
// the game open its files there. From then on every change under the folder (a committed
// store transaction, a settings file renamed into place) is saved within a frame by Save, and
// once more when the page is hidden or left. Each save writes the folder's files as they stand
// between two frames, in one IndexedDB transaction, so a save cut short leaves the last one.
//
// A browser that refuses storage (private mode, no quota) leaves the folder in memory: `ready`
// is told so, with the browser's reason, and nothing is written back, so a refused load can
// never overwrite what an earlier visit kept.
class WebDataFolder {
public:
    using Ready = void (*)(bool kept, const std::string& reason);
    static void Mount(const std::string& path, Ready ready);
    // Starts a save when anything changed since the last one and none is under way (or when
    // `now`, as at the end of a run); a failed save is tried again a few seconds later, and the
    // first failure is logged as an error once.
    static void Save(bool now = false);
    // Whether the folder is kept by the browser (the load succeeded).
    static bool Kept();
};

}  // namespace hh
