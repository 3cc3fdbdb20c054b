/*
 * Loads small scenes, from fixture files and from JSON text held in the tests, and checks the
 * object tree, component fields and error lines that come out. Three probe components carry the
 * fields and references under test; setup registers them under the type names the JSON uses,
 * points the loader at the fixture folder and installs it on the test's engine. A test then loads
 * or instantiates, finds objects by path and reads their probes. The registry, the assets folder
 * and the error log are reached through static calls and not held by the fixture, so setup clears
 * the log before a test looks at it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/Assets.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Core.h"

using namespace hh;

namespace {
// The speeds the tests expect all differ from the default of 0, so a field that was never read
// cannot pass for one that was.
struct Probe : Component {
    float _speed = 0;
    Vec3 _size{1, 1, 1};
    Handle<Object> _target;
    Handle<Object> _self;
    Handle<Object> _template;
    std::vector<std::string> _names;
    // A count and not a flag, so that a hook run twice fails a test as surely as one that never
    // ran. It is left out of the field table in SetUp, so scene text cannot set it.
    int _awakes = 0;
    void Awake() override { ++_awakes; }
};

// Scene references: one from the scene's top level, one below its own object.
struct RefProbe : Component {
    SceneRef<Probe> _sign{"Sign/Board"};
    SceneRef<> _lid{"Lid", RefRoot::Self};
    // Taken down inside Awake because the handles alone cannot show when they were filled: a
    // reference found just after the hook would look the same to a test that reads it later.
    bool _foundByAwake = false;
    void Awake() override { _foundByAwake = _sign && _lid; }
};

// A sibling's reference, and one to an object whole kinds of scene leave out.
struct SideProbe : Component {
    SceneRef<> _twin{"Twin", RefRoot::Parent};
    // Optional changes what a missing object means: without "Extra" the handle stays empty and
    // nothing is logged, while a missing "Twin" fails the load.
    SceneRef<> _extra{"Extra", RefRoot::Scene, RefNeed::Optional};
};

// googletest makes a new fixture object for each test, so each test starts with its own engine and
// an empty world, and the engine goes away with the test.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The strings are what the JSON must use, as "type" and as field keys; a key outside this
        // table is a content error, as the "_bogus" case below shows. NonNegativeField also checks
        // the value, so a _size of [1, -0.5, 1] is refused.
        ComponentRegistry::Instance().Register<Probe>("Probe", [](FieldTable<Probe>& t) {
            t.Field("_speed", &Probe::_speed)
                .NonNegativeField("_size", &Probe::_size)
                .Field("_target", &Probe::_target)
                .Field("_self", &Probe::_self)
                .Field("_template", &Probe::_template)
                .Field("_names", &Probe::_names);
        });
        // Refs takes no key names: the paths sit in the members' own initialisers, so scene text
        // needs to give just the component's type.
        ComponentRegistry::Instance().Register<RefProbe>(
            "RefProbe", [](FieldTable<RefProbe>& t) { t.Refs(&RefProbe::_sign, &RefProbe::_lid); });
        ComponentRegistry::Instance().Register<SideProbe>(
            "SideProbe",
            [](FieldTable<SideProbe>& t) { t.Refs(&SideProbe::_twin, &SideProbe::_extra); });
        // Names such as "Yard" and "Crate" are looked up from here, so it has to be set before the
        // first load.
        Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
        // Several tests count error lines or expect none, so lines left by an earlier test would
        // make them fail.
        Log::ClearErrors();
        // Loads by name are asked of the engine, so the loader is attached to it first. The extra
        // engines in later tests go without this, as they call LoadSceneText and FindPrefab
        // directly.
        SceneLoader::Install(_engine);
    }
    Engine _engine;
};
}  // namespace

TEST_F(SceneLoaderTest, BuildsObjectsPrefabsAndReferences) {
    ASSERT_TRUE(_engine.LoadSceneNow("Yard"));
    World& w = _engine.GetWorld();
    Object* player = w.Find("Player Root/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_NEAR(player->GetTransform().Position().y, 2.0f, 1e-5f);
    // Compares where the object faces and not the quaternion, since a quaternion and its negative
    // stand for the same rotation.
    EXPECT_NEAR(math::YawOf(player->GetTransform().Forward()), 90.0f, 1e-3f);
    auto* probe = player->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->_speed, 7.0f);
    EXPECT_EQ(probe->_target.Get(), w.Find("Crates/Crate B"));
    EXPECT_EQ(probe->_names, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(probe->_template);
    EXPECT_TRUE(probe->_template->IsTemplate());
    EXPECT_EQ(probe->_awakes, 1);

    // Each placed prefab's own references point into that copy, not into the template.
    Object* a = w.Find("Crates/Crate A");
    Object* b = w.Find("Crates/Crate B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Probe>()->_target.Get(), a->Find("Lid"));
    EXPECT_EQ(a->GetComponent<Probe>()->_self.Get(), a);
    // One prefab, two values: 2.5 is what the Crate template itself holds, so the 9 has to belong
    // to B's copy alone.
    EXPECT_EQ(b->GetComponent<Probe>()->_speed, 9.0f);
    EXPECT_EQ(a->GetComponent<Probe>()->_speed, 2.5f);
    // Being inactive holds back the hook and not the reading: B's _speed is already 9 while its
    // Awake count is still 0.
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_EQ(b->GetComponent<Probe>()->_awakes, 0);  // created only once active

    // A copy made in play is remapped the same way.
    Object* c = w.Instantiate(*probe->_template, Vec3(0, 0, 9), Quat(1, 0, 0, 0));
    // The template's handle points at the template's own Lid. Copied as it stands, it would leave
    // c pointing at an object outside itself.
    EXPECT_EQ(c->GetComponent<Probe>()->_target.Get(), c->Find("Lid"));
    EXPECT_EQ(c->GetComponent<Probe>()->_awakes, 1);
}

TEST_F(SceneLoaderTest, ContentErrorsNameFileAndObjectAndLoadNothing) {
    struct Case {
        std::string text;
        const char* expected;
    };
    // Messages name the object by its path from the top of the scene, so a mistake on B inside A
    // starts with "A/B". A placed prefab goes by its placement name, as in "W/Lid". The number
    // 1e308 is valid JSON and fits a double, but a float ends near 3.4e38, so it is refused, as is
    // -1e39. The last text is 100000 open brackets: it is broken JSON too, yet the nesting limit
    // is what must be reported.
    const Case cases[] = {
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}",
         "A: unknown component type 'Nope'"},
        {"{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"components\": "
         "[{\"type\": \"Probe\", \"_bogus\": 1}]}]}]}",
         "A/B: Probe: unknown field '_bogus'"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"_speed\": "
         "\"fast\"}]}]}",
         "A: Probe: field '_speed': expected a number"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"_target\": "
         "\"Missing/Thing\"}]}]}",
         "A: Probe: field '_target': no object at path 'Missing/Thing'"},
        {"{\"objects\": [{\"prefab\": \"Loop\"}]}", "contains itself"},
        // Two prefabs each based on the other.
        {"{\"objects\": [{\"prefab\": \"Ping\"}]}",
         "Ping.json: prefab 'Ping' contains itself (Ping > Pong > Ping)"},
        // A prefab based on another: its own mistakes name its file and its object.
        {"{\"objects\": [{\"prefab\": \"CrateWithoutLamp\"}]}",
         "CrateWithoutLamp.json: Crate: override path 'Lamp' is not in prefab 'Crate'"},
        {"{\"objects\": [{\"prefab\": \"CrateBadSpeed\"}]}",
         "CrateBadSpeed.json: Crate: Probe: field '_speed': expected a number"},
        {"{\"objects\": [{\"prefab\": \"../scenes/Yard\"}]}", "is not a plain name"},
        {"{\"objects\": [{\"name\": \"A\", \"positon\": [0, 0, 0]}]}",
         "A: unknown entry member \"positon\""},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Probe\", \"_speed\": "
         "1e308}]}]}",
         "A: Probe: field '_speed': number out of range: 1e+308"},
        {"{\"objects\": [{\"name\": \"A\", \"position\": [0, -1e39, 0]}]}",
         "A: number out of range"},
        {"{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"components\": "
         "[{\"type\": \"Probe\", \"_size\": [1, -0.5, 1]}]}]}]}",
         "A/B: Probe: field '_size': must not be negative"},
        // A prefab's scene overrides resolve in the scene that places it, and only there.
        {"{\"objects\": [{\"prefab\": \"WiredCrate\", \"name\": \"W\"}]}",
         "W/Lid: Probe: field '_target' (a scene override of prefab 'WiredCrate'): no object at "
         "path 'Player Root/Player'"},
        {"{\"objects\": [{\"name\": \"Player Root\", \"children\": [{\"name\": "
         "\"Player\"}]}, {\"prefab\": \"WiredCrateBased\"}]}",
         "prefab 'WiredCrate' has \"sceneOverrides\" and can only be placed in a scene"},
        {"{\"objects\": [{\"prefab\": \"WiredCrateBadPath\"}]}",
         "WiredCrateBadPath.json: sceneOverrides: path 'Hinge' is not in the prefab"},
        {"{\"objects\": [", "not valid JSON"},
        {"[1, 2]", "\"objects\" array"},
        {std::string(100000, '['), "nested more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Without this, a message from an earlier case could satisfy the search for this one.
        Log::ClearErrors();
        EXPECT_FALSE(SceneLoader::LoadSceneText(_engine, c.text, "bad.json"));
        // Objects that come before the mistake must go too: in the WiredCrateBased case a good
        // "Player Root" stands ahead of the bad entry, and still no root may remain.
        EXPECT_TRUE(_engine.GetWorld().Roots().empty());
        // The lines are joined because the expected text and the scene's file name are searched
        // for separately and need not share a line. A mistake in a prefab's file must still lead
        // back to the scene being loaded.
        std::string all;
        for (const auto& e : Log::Errors())
            all += e + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
        EXPECT_NE(all.find("bad.json"), std::string::npos) << all;
    }
}

TEST_F(SceneLoaderTest, MissingAndUnsafeSceneNames) {
    EXPECT_FALSE(_engine.LoadSceneNow("No Such Scene"));
    EXPECT_FALSE(_engine.LoadSceneNow("../prefabs/Crate"));
    EXPECT_EQ(Log::Errors().size(), 2u);
}

TEST_F(SceneLoaderTest, AnOverrideCanAddObjectsInsideAPlacedPrefab) {
    // An override's "path" starts at the placed prefab's root, and an empty path means that root
    // itself. A "_target" inside an added child is read from the top of the scene instead, which
    // is why it says "Crate A/Lid" and not "Lid".
    const std::string text = R"({"objects": [
        {"prefab": "Crate", "name": "Crate A", "overrides": [
            {"path": "Lid", "children": [{"name": "Handle", "position": [0, 1, 0],
                "components": [{"type": "Probe", "_speed": 4, "_target": "Crate A/Lid"}]}]},
            {"path": "", "type": "Probe", "fields": {"_speed": 3}, "children": [{"name": "Tag"}]}
        ]}
    ]})";
    ASSERT_TRUE(SceneLoader::LoadSceneText(_engine, text, "added.json"));
    World& w = _engine.GetWorld();
    Object* handle = w.Find("Crate A/Lid/Handle");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetComponent<Probe>()->_speed, 4.0f);
    EXPECT_EQ(handle->GetComponent<Probe>()->_target.Get(), w.Find("Crate A/Lid"));
    // An added object is a full one: its component gets its fields, its reference and its Awake
    // call like those written straight into a scene.
    EXPECT_EQ(handle->GetComponent<Probe>()->_awakes, 1);
    EXPECT_NE(w.Find("Crate A/Tag"), nullptr);
    EXPECT_EQ(w.Find("Crate A")->GetComponent<Probe>()->_speed, 3.0f);

    Log::ClearErrors();
    EXPECT_FALSE(SceneLoader::LoadSceneText(
        _engine,
        R"({"objects": [{"prefab": "Crate", "overrides": [{"path": "Lid", "children": 1}]}]})",
        "bad.json"));
    // Stops the test here on an empty log, since calling back() on an empty container is
    // undefined.
    ASSERT_FALSE(Log::Errors().empty());
    EXPECT_NE(Log::Errors().back().find("\"children\" must be an array"), std::string::npos);
}

// The layers apply in order: the prefab's own values, then its scene overrides, then the
// placement's overrides. A's Lid gets the first two and ends on the player. B's Lid has its target
// replaced by A in the last step and keeps the speed of 4, which the placement does not mention.
TEST_F(SceneLoaderTest, APrefabsSceneOverridesWireEveryCopyIntoItsScene) {
    // The player comes after the crates: a scene override resolves once the scene is whole.
    const std::string text = R"({"objects": [
        {"prefab": "WiredCrate", "name": "A"},
        {"prefab": "WiredCrate", "name": "B", "overrides": [
            {"path": "Lid", "type": "Probe", "fields": {"_target": "A"}}]},
        {"name": "Player Root", "children": [{"name": "Player"}]}
    ]})";
    ASSERT_TRUE(SceneLoader::LoadSceneText(_engine, text, "wired.json"));
    EXPECT_TRUE(Log::Errors().empty());
    World& w = _engine.GetWorld();
    const Probe* a = w.Find("A/Lid")->GetComponent<Probe>();
    EXPECT_EQ(a->_target.Get(), w.Find("Player Root/Player"));
    EXPECT_EQ(a->_speed, 4.0f);
    EXPECT_EQ(w.Find("A")->GetComponent<Probe>()->_self.Get(), w.Find("A"));
    const Probe* b = w.Find("B/Lid")->GetComponent<Probe>();
    EXPECT_EQ(b->_target.Get(), w.Find("A")) << "the placement's own override comes last";
    EXPECT_EQ(b->_speed, 4.0f) << "what the placement leaves alone stays wired";

    // The template itself points at nothing outside it.
    const Object* wired = SceneLoader::FindPrefab(w, "WiredCrate");
    ASSERT_NE(wired, nullptr);
    // The target belongs to a scene, so it is filled in on the placed copies. The template stays
    // free of it and can be placed again elsewhere.
    EXPECT_FALSE(wired->Find("Lid")->GetComponent<Probe>()->_target);
}

TEST_F(SceneLoaderTest, APrefabCanBeBasedOnAnother) {
    // TallerCrate is based on TallCrate, itself based on Crate; each adds to what it is based on.
    const std::string text = R"({"objects": [
        {"prefab": "TallerCrate", "name": "T"},
        {"prefab": "TallCrate", "name": "U", "overrides": [
            {"path": "", "type": "Probe", "fields": {"_speed": 8}}]}
    ]})";
    ASSERT_TRUE(SceneLoader::LoadSceneText(_engine, text, "based.json"));
    EXPECT_TRUE(Log::Errors().empty());
    World& w = _engine.GetWorld();
    Object* t = w.Find("T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Tag(), "Tall");
    ASSERT_NE(t->Find("Lid"), nullptr) << "the base's own objects";
    EXPECT_NEAR(t->Find("Lid")->GetTransform().LocalPosition().y, 1.0f, 1e-6f);
    ASSERT_NE(t->Find("Label/Ink"), nullptr) << "each level's added objects";
    const Probe* probe = t->GetComponent<Probe>();
    // Crate's own file gives 2.5, so the 6 shows that a prefab further along the chain replaced
    // the base's value. U goes one step more: its placement override of 8 comes after what
    // TallCrate holds.
    EXPECT_EQ(probe->_speed, 6.0f);
    EXPECT_EQ(probe->_target.Get(), t->Find("Label")) << "a reference the derived file sets";
    EXPECT_EQ(probe->_self.Get(), t) << "a reference the base sets";
    EXPECT_EQ(w.Find("U")->GetComponent<Probe>()->_speed, 8.0f);
    // The ink comes with TallerCrate, so TallCrate must not have it: deriving a prefab may not add
    // to the one it is based on.
    EXPECT_EQ(w.Find("U")->Find("Label/Ink"), nullptr);

    // What a prefab is based on is left as its own file says.
    Object* crate = SceneLoader::FindPrefab(w, "Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetComponent<Probe>()->_speed, 2.5f);
    EXPECT_EQ(crate->Find("Label"), nullptr);
    EXPECT_EQ(crate->Tag(), "Other");

    // A copy made in play points into itself.
    Object* c = w.Instantiate(*SceneLoader::FindPrefab(w, "TallerCrate"));
    EXPECT_EQ(c->GetComponent<Probe>()->_target.Get(), c->Find("Label"));
    EXPECT_EQ(c->GetComponent<Probe>()->_self.Get(), c);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(SceneLoaderTest, EachWorldReadsItsOwnPrefabTemplates) {
    // Held by pointer so that the test can destroy this engine midway and then look at the first
    // one again.
    auto other = std::make_unique<Engine>();
    // No scene has been loaded in either world: asking for a prefab is enough to have its template
    // read.
    Object* here = SceneLoader::FindPrefab(_engine.GetWorld(), "Crate");
    Object* there = SceneLoader::FindPrefab(other->GetWorld(), "Crate");
    ASSERT_NE(here, nullptr);
    ASSERT_NE(there, nullptr);
    EXPECT_NE(here, there) << "a lookup in one world never returns another world's template";
    EXPECT_EQ(&here->GetWorld(), &_engine.GetWorld());
    EXPECT_EQ(&there->GetWorld(), &other->GetWorld());
    EXPECT_EQ(SceneLoader::FindPrefab(other->GetWorld(), "Crate"), there) << "read once per world";

    // The other world going away takes only its own templates with it.
    other.reset();
    EXPECT_EQ(SceneLoader::FindPrefab(_engine.GetWorld(), "Crate"), here);
    // An unchanged pointer does not prove that the template still works, so it is copied and the
    // copy's reference followed.
    Object* copy = _engine.GetWorld().Instantiate(*here);
    EXPECT_EQ(copy->GetComponent<Probe>()->_target.Get(), copy->Find("Lid"));
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(SceneLoaderTest, SceneRefsAreFoundOnceWhenTheSceneIsBuilt) {
    // The sign stands between the two boxes, so one box is read before it and the other after it.
    // Box A gets its component from a prefab and Box B from the scene text, which covers both ways
    // in.
    const std::string text = R"({"objects": [
        {"prefab": "SignedBox", "name": "Box A"},
        {"name": "Sign", "children": [{"name": "Board", "components": [{"type": "Probe"}]}]},
        {"name": "Box B", "components": [{"type": "RefProbe"}], "children": [{"name": "Lid"}]}
    ]})";
    ASSERT_TRUE(SceneLoader::LoadSceneText(_engine, text, "signs.json"));
    EXPECT_TRUE(Log::Errors().empty());
    World& w = _engine.GetWorld();
    const Probe* board = w.Find("Sign/Board")->GetComponent<Probe>();
    for (const char* box : {"Box A", "Box B"}) {
        SCOPED_TRACE(box);
        const RefProbe* probe = w.Find(box)->GetComponent<RefProbe>();
        EXPECT_TRUE(probe->_foundByAwake) << "found before the first hook, wherever they sit";
        EXPECT_EQ(probe->_sign.Get(), board) << "a sign later in the file";
        EXPECT_EQ(probe->_lid.Get(), w.Find(box)->Find("Lid"));
    }

    // The template found its own lid but waits for a scene for the sign; a copy made in play
    // points at its own lid and at the scene's sign.
    const Object* templ = SceneLoader::FindPrefab(w, "SignedBox");
    EXPECT_EQ(templ->GetComponent<RefProbe>()->_lid.Get(), templ->Find("Lid"));
    EXPECT_FALSE(templ->GetComponent<RefProbe>()->_sign);
    // Box A's references are already found, and copying must treat them differently: the lid lies
    // inside the copied tree and moves to the copy's own, while the sign lies outside and stays
    // the same object.
    Object* copy = w.Instantiate(*w.Find("Box A"));
    EXPECT_EQ(copy->GetComponent<RefProbe>()->_lid.Get(), copy->Find("Lid"));
    EXPECT_EQ(copy->GetComponent<RefProbe>()->_sign.Get(), board);

    // A sibling is found beside the object; an optional object may be left out.
    const std::string pair = R"({"name": "Pair", "children": [
        {"name": "Side", "components": [{"type": "SideProbe"}]}, {"name": "Twin"}]})";
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        Engine engine;
        const std::string objects = pair + (extra ? R"(, {"name": "Extra"})" : "");
        ASSERT_TRUE(
            SceneLoader::LoadSceneText(engine, R"({"objects": [)" + objects + "]}", "pair"));
        const SideProbe* side = engine.GetWorld().Find("Pair/Side")->GetComponent<SideProbe>();
        EXPECT_EQ(side->_twin.Get(), engine.GetWorld().Find("Pair/Twin"));
        EXPECT_EQ(side->_extra.Get(), engine.GetWorld().Find("Extra"));
        // Needed beside the line above: when "Extra" is left out, both sides there are null and
        // compare equal, so this is what ties the handle to the object's presence.
        EXPECT_EQ(bool(side->_extra), extra);
        engine.GetWorld().Clear(false);
    }
    EXPECT_TRUE(Log::Errors().empty());

    // A copy of the template itself, made in play, finds the sign in the scene it goes into.
    Object* fromTemplate = w.Instantiate(*templ);
    EXPECT_TRUE(fromTemplate->GetComponent<RefProbe>()->_foundByAwake);
    EXPECT_EQ(fromTemplate->GetComponent<RefProbe>()->_sign.Get(), board);
    EXPECT_EQ(fromTemplate->GetComponent<RefProbe>()->_lid.Get(), fromTemplate->Find("Lid"));

    // Found once: play reads the handle, not the path, so a rename in play loses nothing.
    w.Find("Sign/Board")->SetName("Plank");
    // Nothing answers to "Sign/Board" after the rename, so a reference that looked its path up
    // again would come back empty.
    EXPECT_EQ(w.Find("Box B")->GetComponent<RefProbe>()->_sign.Get(), board);

    // With the sign gone from the scene, a copy made in play says so in one line and goes on
    // with its own lid.
    Object* unsigned_ = w.Instantiate(*templ);
    // The count is exact because the log was checked to be empty just before the rename.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(Log::Errors()[0],
              "a copy of 'Box' made in play: Box: RefProbe: no object at path "
              "'Sign/Board'");
    EXPECT_FALSE(unsigned_->GetComponent<RefProbe>()->_sign);
    EXPECT_EQ(unsigned_->GetComponent<RefProbe>()->_lid.Get(), unsigned_->Find("Lid"));
}

TEST_F(SceneLoaderTest, AMissingSceneRefIsOneContentErrorAndLoadsNothing) {
    const std::string board = R"({"name": "Board", "components": [{"type": "Probe"}]})";
    const std::string box =
        R"({"name": "Box", "components": [{"type": "RefProbe"}], "children": [{"name": "Lid"}]})";
    struct Case {
        std::string objects;
        const char* expected;
    };
    // The endings tell where the search began: "below it" for a path from the object itself,
    // "beside it" for one from its parent, and nothing for one from the top of the scene. The
    // second case finds the object but not the component: SceneRef<Probe> wants a Probe on it,
    // where SceneRef<> takes the object alone.
    const Case cases[] = {
        {R"({"name": "Sign", "children": [{"name": "Plank"}]}, )" + box,
         "bad.json: Box: RefProbe: no object at path 'Sign/Board'"},
        {R"({"name": "Sign", "children": [{"name": "Board"}]}, )" + box,
         "bad.json: Box: RefProbe: object 'Sign/Board' has no Probe"},
        {R"({"name": "Sign", "children": [)" + board +
             R"(]}, {"name": "Box", "components": [{"type": "RefProbe"}]})",
         "bad.json: Box: RefProbe: no object at path 'Lid' below it"},
        {R"({"name": "Pair", "children": [{"name": "Side", "components": [{"type": "SideProbe"}]}]})",
         "bad.json: Pair/Side: SideProbe: no object at path 'Twin' beside it"},
        // Deep in the tree, inside a placed prefab: the message names where it sits.
        {R"({"name": "Yard", "children": [{"prefab": "SignedBox", "name": "Crate"}]})",
         "bad.json: Yard/Crate: RefProbe: no object at path 'Sign/Board'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Log::ClearErrors();
        EXPECT_FALSE(
            SceneLoader::LoadSceneText(_engine, R"({"objects": [)" + c.objects + "]}", "bad.json"));
        EXPECT_TRUE(_engine.GetWorld().Roots().empty());
        // Exactly one line, compared whole and not searched for a part. In the Pair case "Extra"
        // is missing as well as "Twin", and the count of one shows that the optional reference
        // stays silent.
        ASSERT_EQ(Log::Errors().size(), 1u);
        EXPECT_EQ(Log::Errors()[0], c.expected);
    }
}
