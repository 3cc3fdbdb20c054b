#pragma once

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace hh {

class PlayerControllerScript;

// A bonus lying in the level: a weapon with its rounds, health or fuel. It bobs and spins
// where it lies until the player walks into it, then hands its content over and goes.
class BonusControllerScript : public Component {
public:
    float _healthPoints = 0;
    float _fuelPoints = 0;
    int _weaponID = 0;  // above 0: the weapon kind the player takes
    int _ammoCount = 0;
    float _bulletsDamage = 0;
    float _bulletsForce = 0;
    float _shotGaps = 0;
    const AudioClip* _weaponSound = nullptr;
    Handle<Object> _weapon;  // a weapon bonus's model, which the player will hold

    static constexpr float kBobHeight = 0.3f;
    static constexpr float kBobSeconds = 0.5f;
    static constexpr float kSpinStep = 50;       // degrees per loop
    static constexpr float kSpinSpeed = 80;      // degrees per second
    static constexpr float kRemoveDelay = 0.1f;  // seconds between the pickup and the bonus going

    static void DeclareFields(FieldTable<BonusControllerScript>& table);

    void OnTriggerEnter(Collider& other) override;
    bool IsTaken() const { return _isTaken; }

protected:
    void Awake() override;

private:
    // Hands the content over; false when the player has no use for it yet.
    bool GiveTo(PlayerControllerScript& player);
    // Two of the player's colliders can touch the bonus in one step; it gives once.
    bool _isTaken = false;
};

}  // namespace hh
