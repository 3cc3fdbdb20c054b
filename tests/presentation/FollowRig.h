#pragma once

#include <gtest/gtest.h>

#include "presentation/CameraControllerScript.h"

namespace hh::test {

// A player, a car and the map's orthographic camera following the player: what the follow
// camera's tests and the tests of what reacts to it start from.
struct FollowRig : testing::Test {
    Engine engine;
    Object* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraControllerScript* follow = nullptr;
    Object* player = nullptr;
    Object* vehicle = nullptr;

    void Build(Vec3 offset, float smooth, Quat rotation = Quat(1, 0, 0, 0)) {
        World& world = engine.GetWorld();
        player = world.CreateObject("Player");
        player->SetTag("Player");
        vehicle = world.CreateObject("Car");
        vehicle->SetTag("Vehicle");
        cameraObject = world.CreateObject("Main Camera");
        cameraObject->SetActive(false);
        cameraObject->GetTransform().SetRotation(rotation);
        camera = cameraObject->AddComponent<Camera>();
        camera->_orthographic = true;
        camera->SetOrthographicSize(8);
        follow = cameraObject->AddComponent<CameraControllerScript>();
        follow->_target = player;
        follow->_offset = offset;
        follow->_smooth = smooth;
        cameraObject->SetActive(true);
    }
};

}  // namespace hh::test
