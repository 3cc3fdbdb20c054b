/*
 * Holds the table of tap targets and tests whether one of them can be hit on the screen now. The
 * test narrows step by step: an active object with a box collider, its projected rect, the part
 * inside the screen, then one physics ray.
 */
#include "menu/RoomTargets.h"

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace hh {

namespace {

using Menus = MenuManagerScript::Menus;
constexpr RoomTarget kRoomTargets[] = {
    {"Main Menu Section/Interactive Objects/Board Origin 1/TAP TO PLAY", Menus::Main},
    {"Main Menu Section/Interactive Objects/Board Origin 2/PLAY BUTTON", Menus::Selector},
    {"Main Menu Section/Interactive Objects/Board Origin 2/VEHICLES BUTTON", Menus::Selector},
    {"Main Menu Section/Interactive Objects/Board Origin 2/WEAPONS BUTTON", Menus::Selector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Play Button", Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Back Button", Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Left Arrow", Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Right Arrow", Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Research Window/Research Header",
     Menus::MapSelector},
};

}  // namespace

std::span<const RoomTarget> RoomTargets() {
    return kRoomTargets;
}

bool RoomTargetOnScreen(const Object& target, const Camera& camera, PhysicsWorld* physics,
                        Vec2 screen, Vec2& min, Vec2& max) {
    const auto* box = target.GetComponent<BoxCollider>();
    if (!box || !target.ActiveInHierarchy() ||
        !camera.ScreenRectOfBox(box->GetTransform(), box->_center, box->_size, screen, min, max))
        return false;
    // From here on min and max have changed even if the result is false. A rect from -40 to 60
    // becomes 0 to 60, so the ray goes through 30, the middle of the visible part.
    min = glm::max(min, Vec2(0, 0));
    max = glm::min(max, screen);
    // A box past the edge comes out inverted: 1300 to 1400 on a 1280 wide screen gives 1300 to
    // 1280.
    if (max.x <= min.x || max.y <= min.y)
        return false;
    RaycastHit hit;
    const Ray ray = camera.ScreenPointToRay((min + max) * 0.5f, screen);
    // Without a physics world the answer is false.
    return physics && physics->Raycast(ray, 500, hit) && hit._collider == box;
}

}  // namespace hh
