// The 3D labels and the canvas texts read a text alignment the one same way.
#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

using namespace hh;

namespace {
// The alignment goes into the JSON as it stands, so a caller wanting a name must pass the quotes
// too, while 4 or true arrive as a number and a boolean. The same value lands in both the 3D label
// and the canvas text.
std::string SceneWith(const std::string& alignment) {
    return R"({"objects": [
        {"name": "Sign", "components": [{"type": "TextLabel3D", "_text": "Exit",
            "_alignment": )" +
           alignment + R"(}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Score", "components": [{"type": "Text", "_text": "0",
                "_alignment": )" +
           alignment + "}]}]}]}";
}
}  // namespace

TEST(TextAlignField, LabelsAndCanvasTextsReadAlignmentsByName) {
    RegisterRenderComponents();
    RegisterUiComponents();
    const std::pair<const char*, TextAlign> cases[] = {
        {"UpperLeft", TextAlign::UpperLeft},
        {"MiddleCenter", TextAlign::MiddleCenter},
        {"MiddleRight", TextAlign::MiddleRight},
        {"LowerRight", TextAlign::LowerRight},
    };
    for (const auto& [name, align] : cases) {
        // A new engine for each name, so Find cannot meet a sign left from the case before.
        Engine engine;
        Log::ClearErrors();
        ASSERT_TRUE(SceneLoader::LoadSceneText(engine, SceneWith('"' + std::string(name) + '"'),
                                               "align.json"))
            << name << ": " << (Log::Errors().empty() ? "" : Log::Errors().back());
        World& world = engine.GetWorld();
        EXPECT_EQ(world.Find("Sign")->GetComponent<TextLabel3D>()->_alignment, align) << name;
        EXPECT_EQ(world.Find("Canvas/Score")->GetComponent<Text>()->_alignment, align) << name;
    }

    // A wrong name, a number or another kind is one error that lists the names.
    for (const char* bad : {R"("Centre")", "4", "true"}) {
        Engine engine;
        // The error list is shared by the whole process. Without clearing it, the count below
        // would include the errors of the earlier bad values.
        Log::ClearErrors();
        EXPECT_FALSE(SceneLoader::LoadSceneText(engine, SceneWith(bad), "align.json")) << bad;
        // The bad value stands in two components, yet only one error may come out of the load.
        // Being an ASSERT, it also guards the index 0 below.
        ASSERT_EQ(Log::Errors().size(), 1u) << bad;
        EXPECT_NE(Log::Errors()[0].find("a text alignment (one of UpperLeft"), std::string::npos)
            << Log::Errors()[0];
    }
}
