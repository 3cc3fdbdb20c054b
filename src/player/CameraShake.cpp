/*
 * Starts a shake of equal strength on all three axes, through the tween service of the camera's
 * own engine, and returns its tween reference.
 */
#include "player/CameraShake.h"

namespace hh {

namespace {
constexpr float kShakeSeconds = 0.1f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;
}  // namespace

TweenRef ShakeCamera(Object& camera, float strength) {
    TweenService& tweens = camera.GetWorld().GetEngine().Tweens();
    return tweens
        .ShakePosition(camera, kShakeSeconds, Vec3(strength), kShakeVibrato, kShakeRandomness,
                       false, true)
        .SetId(camera.RegistryId());
}

}  // namespace hh
