#include "platform/animation/AnimatorController.h"

#include "platform/animation/BystanderAnimatorController.h"
#include "platform/animation/PlayerAnimatorController.h"
#include "platform/animation/RunnerAnimatorController.h"
#include "platform/animation/ZombieAnimatorController.h"

namespace hh {

const AnimatorController* AnimatorController::Find(std::string_view name) {
    static const PlayerAnimatorController player;
    static const ZombieAnimatorController zombie;
    static const BystanderAnimatorController bystander;
    static const RunnerAnimatorController runner;
    for (const AnimatorController* c : {static_cast<const AnimatorController*>(&player),
                                        static_cast<const AnimatorController*>(&zombie),
                                        static_cast<const AnimatorController*>(&bystander),
                                        static_cast<const AnimatorController*>(&runner)})
        if (c->Name() == name)
            return c;
    return nullptr;
}

void FieldTraits<const AnimatorController*>::Read(const nlohmann::json& j,
                                                  const AnimatorController*& v, FieldReadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::FieldTypeError("an animator controller name", j);
    const std::string name = j.get<std::string>();
    v = AnimatorController::Find(name);
    if (!v)
        throw ContentError("no animator controller named '" + name +
                           "' (Player, Zombie, Bystander or Runner)");
}

}  // namespace hh
