#pragma once

namespace hh {

class AudioClip;
class Object;

// What a weapon change hands the player, as a definition with defaults: a caller names only the
// values it gives. A weapon bonus gives its own values and model; running out of rounds sets
// `_isAmmoEnded` and nothing else, which brings the melee weapon back out.
struct WeaponChange {
    bool _isAmmoEnded = false;
    int _weaponID = 0;
    float _bulletsDamage = 0;
    float _bulletsForce = 0;
    float _shotGaps = 0;
    int _ammoCount = 0;
    const AudioClip* _weaponSound = nullptr;
    Object* _weapon = nullptr;  // the model, moved into the weapon's slot of the hand
};

}  // namespace hh
