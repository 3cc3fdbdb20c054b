// A display the game cannot draw on: the run stops with exit status 1 and says why, rather than
// playing on headless where a player who started it from the desktop would see nothing at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "AppRun.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using hh::test::ScopedEnv;

TEST(AppDisplay, ADisplayThatGivesNoWindowStopsTheRunWithExitOne) {
    const hh::test::TempDir dir("hh-display");
    // A display named but not there: neither the window nor the message box can open, so the
    // error line is all there is, and the run does not fall back to headless.
    const ScopedEnv display("DISPLAY", ":9471");
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const hh::test::CapturedRun run = hh::test::RunCapturing(
        {"hordehunt", "--scene", "Empty", "--frames", "2", "--assets", HH_TEST_ASSETS_DIR,
         "--data-dir", (dir / "data").string(), "--config-dir", (dir / "config").string()});
    EXPECT_EQ(run._status, 1) << run._stderr;
    EXPECT_EQ(run._stderr.rfind("error: ", 0), 0u) << run._stderr;
    EXPECT_EQ(run._stdout.find("ran "), std::string::npos) << run._stdout;

    // Asked for none, there is no window to fail.
    const hh::test::CapturedRun headless = hh::test::RunCapturing(
        {"hordehunt", "--headless", "--scene", "Empty", "--frames", "2", "--assets",
         HH_TEST_ASSETS_DIR, "--data-dir", (dir / "data").string(), "--config-dir",
         (dir / "config").string()});
    EXPECT_EQ(headless._status, 0) << headless._stderr;
}

}  // namespace
