#include "platform/assets/WebDataFolder.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace hh {

namespace {

WebDataFolder::Ready gReady = nullptr;
bool gKept = false;

// Notes every change the C library makes under the folder (writes, renames, removals,
// truncations, new folders), so a save is only started when there is something to save.
// clang-format off
EM_JS(void, hh_data_mount, (const char* folder), {
    var dir = UTF8ToString(folder);
    var state = Module["hhDataFolder"] = {dir: dir, dirty: false, saving: 0, kept: false, failed: false, retryAt: 0};
    var inside = function(path) {
        return typeof path === "string" && (path === dir || path.indexOf(dir + "/") === 0);
    };
    var watch = function(name, pathOf) {
        var original = FS[name];
        FS[name] = function() {
            try {
                if (inside(pathOf.apply(null, arguments)))
                    state.dirty = true;
            } catch (e) {
            }
            return original.apply(FS, arguments);
        };
    };
    var streamPath = function(stream) { return stream && stream.path; };
    var fdPath = function(fd) { return streamPath(FS.getStream(fd)); };
    watch("write", streamPath);
    watch("rename", function(from, to) { return inside(from) ? from : to; });
    watch("unlink", function(path) { return path; });
    watch("rmdir", function(path) { return path; });
    watch("mkdir", function(path) { return path; });
    watch("truncate", function(path) { return path; });
    watch("ftruncate", fdPath);

    // For scripts that reload the page: true once everything written is in IndexedDB.
    var api = window.hordehunt = window.hordehunt || {};
    Object.defineProperty(api, "saved", {configurable: true, get: function() {
        return state.kept && !state.dirty && state.saving === 0;
    }});
    var loaded = function(error) {
        state.kept = !error;
        state.dirty = false;
        var reason = error ? allocateUTF8(String(error && error.message || error)) : 0;
        Module["_hh_web_data_loaded"](error ? 0 : 1, reason);
    };
    try {
        FS.mkdirTree(dir);
        // Without IndexedDB at all the file system's own check would stop the program.
        var idb = typeof indexedDB !== "undefined" ? indexedDB : null;
        if (!idb) {
            loaded(new Error("this browser gives the page no IndexedDB"));
        } else {
            FS.mount(IDBFS, {}, dir);
            FS.syncfs(true, loaded);
        }
    } catch (e) {
        loaded(e);
    }
    // The last chance to save: a phone may drop a hidden page without another frame.
    var saveNow = function() { Module["_hh_web_data_save"](1); };
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden")
            saveNow();
    });
    window.addEventListener("pagehide", saveNow);
});
// clang-format on

// 1 when a save was started.
// clang-format off
EM_JS(int, hh_data_sync, (int now), {
    var state = Module["hhDataFolder"];
    if (!state || !state.kept || !state.dirty)
        return 0;
    if (!now && (state.saving > 0 || performance.now() < state.retryAt))
        return 0;
    state.dirty = false;
    state.saving++;
    FS.syncfs(false, function(error) {
        state.saving--;
        if (!error)
            return;
        state.dirty = true;
        state.retryAt = performance.now() + 5000;
        if (state.failed)
            return;
        state.failed = true;
        Module["_hh_web_data_save_failed"](allocateUTF8(String(error && error.message || error)));
    });
    return 1;
});
// clang-format on

}  // namespace

void WebDataFolder::Mount(const std::string& path, Ready ready) {
    gReady = ready;
    hh_data_mount(path.c_str());
}

void WebDataFolder::Save(bool now) {
    hh_data_sync(now ? 1 : 0);
}

bool WebDataFolder::Kept() {
    return gKept;
}

}  // namespace hh

extern "C" {

EMSCRIPTEN_KEEPALIVE void hh_web_data_loaded(int kept, char* reason) {
    hh::gKept = kept != 0;
    const std::string why = reason ? reason : "";
    std::free(reason);
    if (hh::gReady)
        hh::gReady(hh::gKept, why);
}

EMSCRIPTEN_KEEPALIVE void hh_web_data_save(int now) {
    hh::WebDataFolder::Save(now != 0);
}

EMSCRIPTEN_KEEPALIVE void hh_web_data_save_failed(char* reason) {
    hh::Log::Error(std::string("the browser refused to save progress (") + (reason ? reason : "") +
                   "); what this run gains is kept in memory and saved again when it can");
    std::free(reason);
}

}  // extern "C"
