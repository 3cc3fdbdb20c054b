#include "game/BonusControllerScript.h"

#include "game/GameManagerScript.h"
#include "platform/core/ComponentType.h"
#include "player/PlayerControllerScript.h"

namespace hh {

void BonusControllerScript::DeclareFields(FieldTable<BonusControllerScript>& t) {
    t.Field("_healthPoints", &BonusControllerScript::_healthPoints)
        .Field("_fuelPoints", &BonusControllerScript::_fuelPoints)
        .Field("_weaponID", &BonusControllerScript::_weaponID)
        .Field("_ammoCount", &BonusControllerScript::_ammoCount)
        .Field("_bulletsDamage", &BonusControllerScript::_bulletsDamage)
        .Field("_bulletsForce", &BonusControllerScript::_bulletsForce)
        .Field("_shotGaps", &BonusControllerScript::_shotGaps)
        .Field("_weaponSound", &BonusControllerScript::_weaponSound)
        .Field("_weapon", &BonusControllerScript::_weapon);
}

void BonusControllerScript::Awake() {
    Object& self = GetObject();
    TweenService& tweens = GetEngine().Tweens();
    tweens.MoveY(self, kBobHeight, kBobSeconds).SetRelative().SetLoops(-1, LoopType::Yoyo);
    tweens.Turn(self, Vec3(0, 1, 0), kSpinStep, kSpinSpeed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // The model is named rather than found by its place: the bonus body lays out its own
    // objects, and a weapon bonus adds its model beside them.
    if (_weaponID > 0 && !_weapon)
        Log::Error("weapon bonus '" + Log::Quote(self.Name()) + "' names no \"_weapon\" model");
}

void BonusControllerScript::OnTriggerEnter(Collider& other) {
    if (_isTaken || !other.GetObject().CompareTag("Player"))
        return;
    PlayerControllerScript* player = other.GetObject().GetComponent<PlayerControllerScript>();
    if (!player || !GiveTo(*player))
        return;
    _isTaken = true;
    // What is left lies there a tenth of a second longer: shots must pass through it then, or
    // a rocket fired as a launcher is taken would burst at the player's own feet.
    if (Collider* volume = GetObject().GetComponent<Collider>())
        volume->SetEnabled(false);
    if (GameManagerScript* manager = GameManagerScript::Instance(GetEngine()))
        manager->RemoveBonus(int(GetObject().RegistryId()._index));
    GetWorld().Destroy(&GetObject(), kRemoveDelay);
}

bool BonusControllerScript::GiveTo(PlayerControllerScript& player) {
    // A dead player takes nothing; the bonus waits for the revive.
    if (player._health <= 0)
        return false;
    if (_weaponID > 0) {
        Object* weapon = _weapon.Get();
        if (weapon) {
            weapon->GetTransform().SetLocalScale(Vec3(1));
            weapon->SetParent(nullptr, true);
        }
        player.ChangeWeapon({._weaponID = _weaponID,
                             ._bulletsDamage = _bulletsDamage,
                             ._bulletsForce = _bulletsForce,
                             ._shotGaps = _shotGaps,
                             ._ammoCount = _ammoCount,
                             ._weaponSound = _weaponSound,
                             ._weapon = weapon});
        ++player._weaponPickups;
        return true;
    }
    if (_healthPoints > 0 && player._health < player._maxHealth) {
        player.TakeBuff(_healthPoints);
        ++player._healthPickups;
        return true;
    }
    const VehicleController* vehicle = player._vehicleController.Get();
    if (_fuelPoints > 0 && vehicle && vehicle->FuelAmount() < vehicle->FuelCapacity()) {
        player.TakeFuel(_fuelPoints);
        ++player._fuelPickups;
        return true;
    }
    return false;  // nothing the player needs now: it stays for later
}

}  // namespace hh
