/*
 * Tests how UI buttons run the operations that scene data binds to them. The fixture registers a
 * counting component and its methods by name, a test loads a scene whose buttons refer to those
 * names, and simulated taps, drags and key presses then show up in the component's counters.
 * Registration has to come before loading, because a binding that names an unknown operation makes
 * the load fail. The last test feeds the loader such broken bindings and checks the error text.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiTestKit.h"
#include "platform/assets/Assets.h"
#include "platform/core/ComponentType.h"

using namespace hh;
using namespace hh::test;

namespace {
// Records calls instead of acting on them, so a test can tell which operations ran, how often and
// with what argument.
struct Tally : Component {
    int _rounds = 0;
    int _total = 0;
    std::vector<bool> _upgrades;
    void NextRound() { ++_rounds; }
    void Upgrade(bool isSpeed) { _upgrades.push_back(isSpeed); }
    void Add(int amount) { _total += amount; }
};

// GoogleTest builds a new fixture for each test, so the world and its tallies start fresh, but
// logged errors outlive a test and are cleared in SetUp.
class UiButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        ComponentRegistry::Instance().Register<Tally>("Tally");
        UiOperations::Register<Tally>("NextRound", &Tally::NextRound);
        UiOperations::Register<Tally>("Upgrade", &Tally::Upgrade);
        UiOperations::Register<Tally>("Add", &Tally::Add);
        Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
        Log::ClearErrors();
        SceneLoader::Install(_rig._engine);
    }
    // Looks the object up on every call and dereferences it unchecked, so it needs a loaded scene
    // in which "Game Manager" still exists.
    Tally& Game() { return *_rig.GetWorld().Find("Game Manager")->GetComponent<Tally>(); }
    Button& ButtonAt(const char* path) {
        return *_rig.GetWorld().Find(path)->GetComponent<Button>();
    }
    UiRig _rig;
    // Window pixels inside each button on the reference screen.
    const Vec2 _continue{200, 580}, _add{500, 580}, _nowhere{800, 300};
};
}  // namespace

TEST_F(UiButtonTest, BoundOperationsRunOnATapOverTheButton) {
    ASSERT_TRUE(_rig._engine.LoadSceneNow("RoundEnd"))
        << (Log::Errors().empty() ? "" : Log::Errors().back());
    _rig.Tap(_continue);
    EXPECT_EQ(Game()._rounds, 1);
    // One tap ran both operations bound to this button; comparing the whole vector checks the call
    // count as well as the argument.
    EXPECT_EQ(Game()._upgrades, std::vector<bool>{true});
    _rig.Tap(_add);
    _rig.Tap(_add);
    // Each press adds the 5 given in the binding, so two taps make 10 and the key press below
    // makes 15.
    EXPECT_EQ(Game()._total, 10);
    EXPECT_EQ(Game()._rounds, 1);
    // Its key presses it too, without a pointer.
    _rig.PressKey(SDL_SCANCODE_E);
    EXPECT_EQ(Game()._total, 15);
    nlohmann::json report;
    _rig._engine.Report().Fill(report);
    // One tap on Continue, two on Add and one key press: a key counts as a press like a tap.
    EXPECT_EQ(report["canvas"]["presses"], 4);
    EXPECT_EQ(report["canvas"]["texts"], 1);

    // Held down it shows its pressed look; dragged off and released, it does nothing.
    _rig.Down(0, _continue);
    _rig.Frame();
    EXPECT_TRUE(ButtonAt("Canvas/Continue Button").IsPressed());
    EXPECT_TRUE(_rig._ui.PointerCapturedByUi(0));
    const Color pressed = _rig._renderer._quads[0]._color;
    EXPECT_LT(pressed.r, 1.0f);
    _rig.Move(0, _nowhere);
    // A frame has to run between the move and the release, so that the button sees the pointer
    // leave while it is still down.
    _rig.Frame();
    EXPECT_FALSE(ButtonAt("Canvas/Continue Button").IsPressed());
    _rig.Up(0);
    _rig.Frame();
    EXPECT_EQ(Game()._rounds, 1);

    // A touch that went down on the world and slides onto a button is the world's.
    _rig.Down(3, _nowhere);
    _rig.Frame();
    EXPECT_FALSE(_rig._ui.PointerCapturedByUi(3));
    _rig.Move(3, _continue);
    _rig.Frame();
    _rig.Up(3);
    _rig.Frame();
    EXPECT_EQ(Game()._rounds, 1);
}

TEST_F(UiButtonTest, NonInteractableOrOrphanedButtonsDoNothing) {
    ASSERT_TRUE(_rig._engine.LoadSceneNow("RoundEnd"));
    Button& next = ButtonAt("Canvas/Continue Button");
    next.SetInteractable(false);
    _rig.Tap(_continue);
    EXPECT_EQ(Game()._rounds, 0);
    _rig.Frame();
    EXPECT_EQ(_rig._renderer._quads[0]._color.a, next._disabledColor.a);

    // Made interactable again while held: the press that began disabled stays dead.
    _rig.Down(0, _continue);
    // This frame starts the press while the button is still disabled; enabling it before the frame
    // would test an ordinary tap.
    _rig.Frame();
    next.SetInteractable(true);
    _rig.Up(0);
    _rig.Frame();
    EXPECT_EQ(Game()._rounds, 0);
    _rig.Tap(_continue);
    EXPECT_EQ(Game()._rounds, 1);

    // A group above it that is not interactable disables it too, its key included.
    _rig.GetWorld().Find("Canvas")->AddComponent<CanvasGroup>()->_interactable = false;
    _rig.Tap(_continue);
    _rig.PressKey(SDL_SCANCODE_E);
    EXPECT_EQ(Game()._rounds, 1);
    EXPECT_EQ(Game()._total, 0);
    // Hidden, its key does nothing either.
    _rig.GetWorld().Find("Canvas")->GetComponent<CanvasGroup>()->_interactable = true;
    // The group is interactable again by now, so only being hidden can stop the key.
    _rig.GetWorld().Find("Canvas/Add Button")->SetActive(false);
    _rig.PressKey(SDL_SCANCODE_E);
    EXPECT_EQ(Game()._total, 0);

    // The bound object destroyed: the tap is swallowed, nothing breaks.
    _rig.GetWorld().Destroy(_rig.GetWorld().Find("Game Manager"));
    _rig.Frame();
    _rig.Tap(_continue);
    // Game() would dereference null here, so the lookup is made directly.
    EXPECT_EQ(_rig.GetWorld().Find("Game Manager"), nullptr);
}

TEST_F(UiButtonTest, BadBindingsAreContentErrorsThatNameTheProblem) {
    struct Case {
        const char* _binding;
        const char* _expected;
    };
    const Case cases[] = {
        {R"({"target": "Game Manager", "type": "Tally", "operation": "Explode"})",
         "'Tally' has no button operation 'Explode'"},
        {R"({"target": "Game Manager", "type": "Tally", "operation": "Add", "argument": "5"})",
         "operation 'Add' takes an integer, the binding gives a string"},
        {R"({"target": "Game Manager", "type": "Tally", "operation": "Upgrade"})",
         "operation 'Upgrade' takes a boolean, the binding gives no argument"},
        {R"({"target": "Game Manager", "type": "Image", "operation": "NextRound"})",
         "object 'Game Manager' has no component 'Image'"},
        {R"({"target": "Nobody", "type": "Tally", "operation": "NextRound"})",
         "no object at path 'Nobody'"},
        {R"({"target": "Game Manager", "type": "Tally", "operation": "NextRound", "when": 1})",
         "unknown key 'when'"},
        {R"({"type": "Tally", "operation": "NextRound"})", "needs the string \"target\""},
    };
    for (const Case& c : cases) {
        Log::ClearErrors();
        // The binding becomes the only entry of _onClick, and the closing brackets end that list,
        // the button, "Go", "Canvas" and the scene in turn.
        const std::string scene =
            std::string(R"({"objects": [{"name": "Game Manager", "components": [{"type": "Tally"}]},
                {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Go", "components": [{"type": "Button", "_onClick": [)") +
            c._binding + "]}]}]}]}";
        EXPECT_FALSE(SceneLoader::LoadSceneText(_rig._engine, scene, "bad.json")) << c._binding;
        // Exactly one error per bad binding; the assert also guards the indexing below.
        ASSERT_EQ(Log::Errors().size(), 1u) << c._binding;
        EXPECT_NE(Log::Errors()[0].find(c._expected), std::string::npos) << Log::Errors()[0];
        EXPECT_NE(Log::Errors()[0].find("Canvas/Go"), std::string::npos) << Log::Errors()[0];
        // A failed load must not leave its canvas behind in the world.
        EXPECT_EQ(_rig.GetWorld().Find("Canvas"), nullptr);
    }
}
