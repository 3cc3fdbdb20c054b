#pragma once

#include <array>
#include <string>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "round/Hit.h"

namespace hh {

// A pooled projectile: the bullets ("Bullet") and the rockets ("Rocket") of the player's pool
// slots. Its trigger sphere meets something during a flight: a zombie is hurt, a loose body is
// pushed, a hit effect of its slot shows and the projectile goes inactive. A rocket first
// explodes: its sphere grows to the blast radius for a moment, so everything near is caught.
class MissleScript : public Component {
public:
    std::string _ignoreTag;
    float _missleDamage = 0;
    float _missleForce = 0;
    bool _isAllowToDisable = false;

    // The rocket's sphere radii: flying (ready or spent) and during the blast.
    static constexpr float kRocketRadius = 0.8f;
    static constexpr float kBlastRadius = 5;
    static constexpr float kBlastSeconds = 0.1f;

    static void DeclareFields(FieldTable<MissleScript>& table);

    void OnTriggerEnter(Collider& other) override;
    // The blast window: the sphere at the blast radius, then spent.
    Routine WaitForExplosion();

    bool IsRocket() const { return GetObject().Name() == "Rocket"; }
    bool IsExploding() const;
    float Radius() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // What a rocket does after dealing a contact's damage or push.
    void RocketStep(Collider* zombie);
    // A rocket still flying to its first contact: what it meets now sets off the blast.
    bool IsReadyToBlast() const;
    void Finish();
    // Moves one of the slot's hit effects to this projectile and shows it.
    Object* PlaceEffect(const SceneRef<>& effect);
    // The slot's hit effects, beside the projectile.
    SceneRef<> _bulletHit{"BulletHit", RefRoot::Parent};
    SceneRef<> _bloodHit{"BloodHit", RefRoot::Parent};
    SceneRef<> _explosion{"Explosion", RefRoot::Parent};
    SceneRef<> _bloodExplosion{"BloodExplosion", RefRoot::Parent};
    // Hurts what takes hits on a zombie-tagged collider (the zombie) through its own damage
    // step, naming the projectile as the cause; a collider without one is not hurt.
    void HurtZombie(Collider& other, const Hit& hit);
    void SetRadius(float radius);
    Handle<SphereCollider> _sphere;
    // The zombies this rocket has hurt since its launch: a blast catches each of a zombie's
    // colliders, and it hurts each zombie once.
    static constexpr size_t kMaxBlasted = 24;
    std::array<HandleRegistry::Id, kMaxBlasted> _blasted{};
    size_t _blastedCount = 0;
    bool FirstBlastOn(const Damageable& zombie);
};

}  // namespace hh
