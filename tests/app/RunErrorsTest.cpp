// A report lists the errors of its own run: tools and tests run the game more than once in
// one process, and an error of an earlier run must not turn a clean run red.
#include "AppRun.h"
#include "platform/core/Log.h"

TEST(RunErrors, ErrorsLoggedBeforeTheRunStayOutOfItsReport) {
    hh::Log::Error("left over from an earlier run");
    const nlohmann::json r = hh::test::RunHeadless("Empty", {"--frames", "2"});
    ASSERT_TRUE(r.contains("errors")) << r.dump();
    EXPECT_TRUE(r.at("errors").empty()) << r.at("errors").dump();
    EXPECT_EQ(r.at("droppedErrors"), 0);
}
