#pragma once

#include <span>

#include "menu/MenuManagerScript.h"

namespace hh {

class Camera;
class Object;
class PhysicsWorld;

// The tap targets of the menu room, by their path under "Level", with the board state in
// which a tap on each is answered. The run report lists them for input scripts and the autoplay
// bot looks for them on the screen, both from this one table.
struct RoomTarget {
    const char* _path;
    MenuManagerScript::Menus _state;
};
std::span<const RoomTarget> RoomTargets();

// Where a room target shows on the screen, in window pixels, clipped to the screen: false when
// it is inactive, off screen or hidden behind another board (the ray through the centre of its
// rect must reach its collider).
bool RoomTargetOnScreen(const Object& target, const Camera& camera, PhysicsWorld* physics,
                        Vec2 screen, Vec2& min, Vec2& max);

}  // namespace hh
