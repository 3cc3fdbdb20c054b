#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace hh {

// The melee weapon's hit volume: a box trigger the player switches on while swinging. Each
// zombie or loose body that enters it is struck once per entry.
class MeleeScript : public Component {
public:
    float _meleeDamage = 25;
    float _meleeForce = 5;
    float _cameraShakeStrenght = 0.3f;
    std::vector<const AudioClip*> _clips;  // [0] a zombie struck, [1] an object struck
    Handle<Object> _cameraObject;
    Handle<SoundSource> _audioSource;

    // Objects shake the camera by this, whatever the weapon: only zombie hits use its own.
    static constexpr float kObjectShakeStrength = 0.25f;

    static void DeclareFields(FieldTable<MeleeScript>& table);

    void OnTriggerEnter(Collider& other) override;

protected:
    void Awake() override;

private:
    void StrikeZombie(Collider& zombie);
    void StrikeObject(PhysicsBody& body);
    void PlayOnce(size_t clip);
    void ShakeCamera(float strength);
    Vec3 Forward() const;
};

}  // namespace hh
