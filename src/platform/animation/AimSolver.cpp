/*
 * Rotates the chest bone after the animation pose so that an aimed part points at a target, as far
 * as the yaw and pitch limits allow. ApplyAfterPose moves the fade, finds the chest and the aimed
 * part, then makes up to three passes that measure the remaining error and turn the chest by it.
 * Each pass reads the part again, because turning the chest also moves a part held away from it.
 */
#include "platform/animation/AimSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/ComponentType.h"

namespace hh {

void AimSolver::DeclareFields(FieldTable<AimSolver>& table) {
    table.Field("_aimedPart", &AimSolver::_aimedPart)
        .Field("_target", &AimSolver::_target)
        .Field("_weight", &AimSolver::_weight)
        .Field("_maxYaw", &AimSolver::_maxYaw)
        .Field("_maxPitch", &AimSolver::_maxPitch)
        .Field("_fadeTime", &AimSolver::_fadeTime);
}

void AimSolver::ApplyAfterPose(float deltaTime) {
    // Calls must go on while the component is disabled, or the turn could not fade out. With a
    // fade time of 0.15, a step of 0.03 moves the blend by 0.2.
    const float goal = Enabled() ? 1.0f : 0.0f;
    if (_fadeTime > 0)
        _blend = math::MoveTowards(_blend, goal, std::max(0.0f, deltaTime) / _fadeTime);
    else
        _blend = goal;
    const float weight = AppliedWeight();
    if (weight <= 0)
        return;

    Object* chestObject = FindBone(rig::kChest);
    if (!chestObject)
        return;
    Transform& chest = chestObject->GetTransform();
    // Only a part that the chest carries turns with it; aiming anything else would keep
    // turning the chest without ever closing the gap.
    Object* aimed = chestObject;
    for (Object* o = _aimedPart.Get(); o; o = o->Parent()) {
        if (o == chestObject) {
            aimed = _aimedPart.Get();
            break;
        }
    }
    const Animator* animator = DrivingAnimator();
    const Object& root = animator ? animator->GetObject() : GetObject();
    const Quat rootRotation = root.GetTransform().Rotation();
    const Quat toRoot = glm::inverse(rootRotation);
    const Vec3 up = rootRotation * Vec3(0, 1, 0);
    const float maxYaw = std::clamp(_maxYaw, 0.0f, 180.0f) * math::kDeg2Rad;
    // Kept below 90 degrees, because a direction straight up has no heading for the yaw step.
    const float maxPitch = std::clamp(_maxPitch, 0.0f, 89.0f) * math::kDeg2Rad;

    for (int iteration = 0; iteration < 3; ++iteration) {
        const Transform& part = aimed->GetTransform();
        Vec3 want = _target - part.Position();
        // A target on top of the part gives no direction to normalize.
        if (glm::dot(want, want) < 1e-6f)
            return;
        // The wanted direction, held within the limits of the character's facing.
        const Vec3 local = glm::normalize(toRoot * want);
        // A target straight along local +x is at 90 degrees and is held at 80 by the default
        // limit.
        const float yaw = std::clamp(std::atan2(local.x, local.z), -maxYaw, maxYaw);
        const float pitch =
            std::clamp(std::asin(std::clamp(local.y, -1.0f, 1.0f)), -maxPitch, maxPitch);
        want = rootRotation * Vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                   std::cos(yaw) * std::cos(pitch));

        Vec3 dir = part.Forward();
        const Vec3 flatDir = dir - up * glm::dot(dir, up);
        const Vec3 flatWant = want - up * glm::dot(want, up);
        Quat turn(1, 0, 0, 0);
        if (glm::dot(flatDir, flatDir) > 1e-8f && glm::dot(flatWant, flatWant) > 1e-8f) {
            const Vec3 a = glm::normalize(flatDir), b = glm::normalize(flatWant);
            // The signed angle about the up axis, so the turn takes the shorter way round.
            const float angle = std::atan2(glm::dot(glm::cross(a, b), up), glm::dot(a, b));
            turn = glm::angleAxis(angle * weight, up);
        }
        dir = turn * dir;
        // Taken from the already turned direction, so that a positive angle about this axis raises
        // the part along its new heading.
        const Vec3 side = glm::cross(dir, up);
        if (glm::dot(side, side) > 1e-8f) {
            // The difference of two elevations: wanted 30 degrees, now 10, gives a lift of 20.
            const float lift = std::asin(std::clamp(glm::dot(want, up), -1.0f, 1.0f)) -
                               std::asin(std::clamp(glm::dot(dir, up), -1.0f, 1.0f));
            turn = glm::angleAxis(lift * weight, glm::normalize(side)) * turn;
        }
        // The turn is in world space, so it multiplies from the left.
        chest.SetRotation(turn * chest.Rotation());
    }
}

}  // namespace hh
