/*
 * Spawns copies of a character prefab and checks their bones, visibility and looks, then counts
 * what the renderer draws and leaves out. The fixture gives each test a fresh engine with a
 * renderer attached, and SpawnRig places a rig in its world. Assets come from a directory held as
 * static state, which some tests point at fixtures for special meshes. Drawing counts are read
 * after a call to Frame, while visibility is read directly from the mesh renderers.
 */
#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace hh;

namespace {

class BodyTest : public ::testing::Test {
protected:
    // The assets directory outlives a single test, and a test may end with it pointing at the
    // fixtures, so it is set again each time.
    void SetUp() override {
        RegisterRenderComponents();
        Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
        Log::ClearErrors();
    }
    // The copy is given its active state while still detached, so an inactive rig enters the world
    // inactive and is never briefly live. Attach takes ownership of the copy; the returned pointer
    // is just for access.
    Object* SpawnRig(bool active = true) {
        Object* prefab = SceneLoader::FindPrefab(_engine.GetWorld(), "HumanRig");
        EXPECT_NE(prefab, nullptr);
        auto copy = _engine.GetWorld().CopyDetached(*prefab);
        copy->SetActive(active);
        return _engine.GetWorld().Attach(std::move(copy));
    }
    // Mesh instances the renderer drew last frame.
    size_t DrawnParts() {
        size_t n = 0;
        std::vector<MeshRenderer*> all;
        _engine.GetWorld().FindComponents(all);
        for (MeshRenderer* m : all)
            n += m->IsDrawn();
        return n;
    }
    Engine _engine;
    // Built from _engine, so it must stay declared after it; it is also destroyed first.
    Renderer _renderer{_engine};
};

// Paths are relative to the rig's root and name each parent on the way down.
const char* const kBones[] = {"Hips",
                              "Hips/Chest",
                              "Hips/Chest/Head",
                              "Hips/Chest/UpperArm.L",
                              "Hips/Chest/UpperArm.L/LowerArm.L",
                              "Hips/Chest/UpperArm.R",
                              "Hips/Chest/UpperArm.R/LowerArm.R",
                              "Hips/UpperLeg.L",
                              "Hips/UpperLeg.L/LowerLeg.L",
                              "Hips/UpperLeg.R",
                              "Hips/UpperLeg.R/LowerLeg.R"};

}  // namespace

TEST_F(BodyTest, RigHasTheBonesWithPartsAtRest) {
    Object* rig = SpawnRig();
    for (const char* path : kBones) {
        SCOPED_TRACE(path);
        Object* bone = rig->Find(path);
        ASSERT_NE(bone, nullptr);
        // The identity rotation, as glm's constructor takes w first.
        EXPECT_EQ(bone->GetTransform().LocalRotation(), Quat(1, 0, 0, 0));
        EXPECT_NE(bone->GetComponentInChildren<MeshRenderer>(), nullptr);
    }
    // Standing on the ground: the feet reach down to y = 0 and no part sinks below it.
    float lowest = 1e9f;
    // A part's lower edge is its centre minus half its height, which holds because the bones are
    // unrotated at rest. A centre at 0.05 with height 0.1 gives 0. With no parts at all, the start
    // value of 1e9 would fail the check.
    for (const Handle<MeshRenderer>& m : rig->GetComponent<SkinnedMeshRenderer>()->Parts()) {
        const Vec3 p = m->GetTransform().Position();
        lowest = std::min(lowest, p.y - m->_size.y * 0.5f);
    }
    // The tolerance works both ways: a lowest edge at 0.07 floats and one at -0.07 sinks, and both
    // fail.
    EXPECT_NEAR(lowest, 0.0f, 0.06f);
}

TEST_F(BodyTest, VisibleFlagHidesOnlyTheBody) {
    Object* rig = SpawnRig();
    // A held weapon: a plain mesh on a bone, not part of the body.
    Object* gun =
        _engine.GetWorld().CreateObject("Gun", rig->Find("Hips/Chest/UpperArm.R/LowerArm.R"));
    gun->AddComponent<MeshRenderer>();
    auto* body = rig->GetComponent<SkinnedMeshRenderer>();
    const size_t parts = body->Parts().size();
    // Guards the counts below, which would prove little on a rig with hardly any parts.
    ASSERT_GT(parts, 10u);
    EXPECT_EQ(DrawnParts(), parts + 1);

    body->SetVisible(false);
    // The one left is the gun. It hangs below the body's bones but is not in Parts, so the flag
    // does not reach it.
    EXPECT_EQ(DrawnParts(), 1u);
    EXPECT_TRUE(gun->GetComponent<MeshRenderer>()->IsDrawn());
    body->SetVisible(true);
    EXPECT_EQ(DrawnParts(), parts + 1);

    // A part knocked off and destroyed is skipped, not followed.
    _engine.GetWorld().DestroyImmediate(rig->Find("Hips/Chest/Head/Skull"));
    body->SetVisible(false);
    EXPECT_EQ(DrawnParts(), 1u);
}

TEST_F(BodyTest, MeshAndMaterialSwapAlsoOnAPooledRig) {
    // The directory is switched just for this load. It has to be back before SpawnRig, which takes
    // its prefab from the normal assets.
    Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
    std::string error;
    BodyMeshRef wide = LoadBodyMesh("Wide", error);
    ASSERT_TRUE(wide) << error;
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);

    Object* pooled = SpawnRig(false);
    Object* other = SpawnRig(true);
    // Passing true includes inactive objects in the search, which this rig is.
    auto* body = pooled->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    Material skin;
    skin._color = {0.5f, 0.7f, 0.4f, 1};
    // One palette entry covers slot 1. Slot 0 is the main colour, and slot 2 or higher has no
    // entry, so it takes the main colour as well.
    skin._palette = {{0.3f, 0.2f, 0.1f, 1}};
    body->SetMaterial(skin);
    // The mesh comes after the material, so the new slots must be coloured from a material that
    // was set earlier.
    body->SetMesh(wide);

    auto part = [](Object* rig, const char* path) {
        return rig->Find(path)->GetComponent<MeshRenderer>();
    };
    MeshRenderer* torso = part(pooled, "Hips/Chest/Torso");
    EXPECT_EQ(torso->_mesh, MeshKind::Sphere);
    EXPECT_EQ(torso->_size, Vec3(0.8f, 0.5f, 0.4f));
    EXPECT_EQ(torso->_material._color, skin._palette[0]);  // slot 1: the shirt
    MeshRenderer* skull = part(pooled, "Hips/Chest/Head/Skull");
    EXPECT_EQ(skull->_mesh, MeshKind::Box);
    EXPECT_EQ(skull->GetTransform().LocalPosition(), Vec3(0, 0.2f, 0));
    EXPECT_EQ(skull->_material._color, skin._color);  // slot 0: skin
    // Slots past the palette fall back to the main colour; parts the mesh does not name stay.
    MeshRenderer* foot = part(pooled, "Hips/UpperLeg.L/LowerLeg.L/Foot");
    EXPECT_EQ(foot->_material._color, skin._color);
    EXPECT_EQ(foot->_mesh, MeshKind::Box);

    // The other copy of the same prefab keeps its own look.
    EXPECT_EQ(part(other, "Hips/Chest/Torso")->_mesh, MeshKind::Box);
    // Both rigs come from one prefab, so a swap written into shared data would show up here.
    EXPECT_NE(part(other, "Hips/Chest/Torso")->_material._color, skin._palette[0]);

    // Activated from the pool, it shows with the new look.
    pooled->SetActive(true);
    EXPECT_TRUE(torso->IsDrawn());
    EXPECT_EQ(torso->_mesh, MeshKind::Sphere);
}

TEST_F(BodyTest, BadBodyMeshIsAContentError) {
    Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
    // The last name leads back to a mesh that loads under its plain name, so what is refused is
    // the path and not the content.
    for (const char* name : {"Broken", "Missing", "../meshes/Wide"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(LoadBodyMesh(name, error));
        EXPECT_FALSE(error.empty());
    }
    // The same bad mesh named in a scene must make the whole scene load fail, not just leave the
    // component without a mesh.
    const std::string scene = R"({"objects": [{"name": "Z", "components": [
        {"type": "SkinnedMeshRenderer", "_mesh": "Broken"}]}]})";
    EXPECT_FALSE(SceneLoader::LoadSceneText(_engine, scene, "inline"));
}

TEST_F(BodyTest, DrawCallsDoNotGrowWithCharacters) {
    Object* cam = _engine.GetWorld().CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({0, 1, -10});
    Object* sun = _engine.GetWorld().CreateObject("Sun");
    sun->AddComponent<Light>()->_type = LightType::Directional;
    SpawnRig();
    _engine.Frame(1.0 / 60);
    // The count for a single rig is the yardstick. It must be above zero, or the comparison at the
    // end would hold for a renderer that draws nothing.
    const int one = _renderer.DrawCalls();
    EXPECT_GT(one, 0);
    // Sixty more rigs fill a grid of ten columns and six rows; i = 37 stands at x = 7, z = 3. They
    // share meshes and materials, so they should add instances and not draw calls.
    for (int i = 0; i < 60; ++i)
        SpawnRig()->GetTransform().SetPosition({float(i % 10), 0, float(i / 10)});
    _engine.Frame(1.0 / 60);
    EXPECT_EQ(_renderer.DrawCalls(), one);
}

TEST_F(BodyTest, MeshesOutOfViewAreLeftOutUnlessTheirShadowFallsInIt) {
    Object* cam = _engine.GetWorld().CreateObject("Camera");
    cam->AddComponent<Camera>();  // at the origin, looking along +z
    struct Case {
        Vec3 _position;
        bool _sun;
        bool _casts;
        int _drawn;
    };
    // A cube of edge 2 at y = 6 spans 5 to 7, so the edge case tests the box's extent and not just
    // its centre. The last three rows with z = -10 differ in sun and shadow casting alone: both
    // are needed to keep the mesh.
    const Case cases[] = {
        {{0, 0, 10}, false, true, 1},   // ahead
        {{0, 0, -10}, false, true, 0},  // behind the camera
        {{40, 0, 10}, false, true, 0},  // far off to the side
        {{0, 0, 320}, false, true, 0},  // past the far plane
        {{-2, 6, 10}, false, true, 1},  // partly in view at the edge
        {{0, 0, -10}, true, true, 1},   // behind, but inside the sun's shadow box around the view
        {{0, 0, -10}, true, false, 0},  // behind and casting nothing
    };
    Object* sun = _engine.GetWorld().CreateObject("Sun");
    sun->GetTransform().SetRotation(math::FromEuler({50, 0, 0}));
    auto* light = sun->AddComponent<Light>();
    light->_type = LightType::Directional;
    Object* box = _engine.GetWorld().CreateObject("Box");
    auto* mesh = box->AddComponent<MeshRenderer>();
    mesh->_size = {2, 2, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c._position.x << "," << c._position.y << ","
                                        << c._position.z << (c._sun ? " with sun" : ""));
        // Light, mesh and position carry over from the previous case, so all three are set again
        // before the frame.
        light->SetEnabled(c._sun);
        mesh->_castShadows = c._casts;
        box->GetTransform().SetPosition(c._position);
        _engine.Frame(1.0 / 60);
        EXPECT_EQ(_renderer.MeshInstances(), c._drawn);
    }
}
