// A roof between the map camera and what it follows is hidden, and comes back once the view is
// clear: the player is never lost under a canopy or behind a block.
#include <gtest/gtest.h>

#include "FollowRig.h"
#include "presentation/RoofCutawayScript.h"

using namespace hh;

namespace {
struct RoofCutaway : test::FollowRig {
    RoofCutawayScript* cutaway = nullptr;
    MeshRenderer* roofMesh = nullptr;
    TextLabel3D* sign = nullptr;

    void SetUp() override {
        // The maps' camera: 50 degrees down, looking north, snapping onto its target.
        Build({0, 19.15f, -16.07f}, 1000, Quat(glm::radians(Vec3(50, 0, 0))));
        World& world = engine.GetWorld();
        // A 14 x 6.5 canopy roof 4.4 above the ground, centred on the origin.
        Object* roof = world.CreateObject("Roof");
        roof->SetActive(false);
        roof->GetTransform().SetPosition({0, 4.4f, 0});
        Object* slab = world.CreateObject("Slab");
        slab->SetParent(roof);
        roofMesh = slab->AddComponent<MeshRenderer>();
        Object* label = world.CreateObject("Sign");
        label->SetParent(roof);
        sign = label->AddComponent<TextLabel3D>();
        cutaway = roof->AddComponent<RoofCutawayScript>();
        cutaway->_camera = cameraObject;
        cutaway->_size = {14, 0.5f, 6.5f};
        roof->SetActive(true);
    }
};
}  // namespace

TEST_F(RoofCutaway, HidesTheRoofExactlyWhileItCoversWhatTheCameraFollows) {
    const struct {
        Vec3 _at;
        bool _hidden;
        const char* _what;
    } cases[] = {
        {{0, 0, 0}, true, "right under the roof"},
        {{0, 0, -6}, false, "in front of it"},
        {{0, 0, 5}, true, "behind its back edge, where the roof covers the feet"},
        {{0, 0, 9}, false, "far enough behind to be seen over it"},
        {{10, 0, 0}, false, "beside it"},
        {{0, 0, 0}, true, "back under it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c._what);
        player->GetTransform().SetPosition(c._at);
        engine.Frame(1.0 / 60);
        EXPECT_EQ(cutaway->IsCutAway(), c._hidden);
        EXPECT_EQ(roofMesh->Enabled(), !c._hidden);
        EXPECT_EQ(sign->Enabled(), !c._hidden);
    }
}

TEST_F(RoofCutaway, FollowsTheVehicleWhenTheCameraDoes) {
    player->GetTransform().SetPosition({0, 0, -12});
    vehicle->GetTransform().SetPosition({0, 0, 0});
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(roofMesh->Enabled());
    follow->_target = vehicle;
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(roofMesh->Enabled()) << "the car parked under the roof is what the player watches";
}
