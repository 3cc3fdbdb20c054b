/*
 * Runs one endless routine that waits a random number of seconds, sets kNpcAction to a random
 * positive value and clears it at the end of that frame.
 */
#include "enemies/NormalNPCScript.h"

#include "enemies/BystanderAnimatorParams.h"
#include "platform/core/ComponentType.h"

namespace hh {

using bystander_anim::kNpcAction;

void NormalNPCScript::DeclareFields(FieldTable<NormalNPCScript>& table) {
    table.Field("_statesCount", &NormalNPCScript::_statesCount);
}

void NormalNPCScript::Start() {
    _animationController = GetObject().GetComponent<Animator>();
    StartRoutine(NpcBehaviour());
}

Routine NormalNPCScript::NpcBehaviour() {
    Random& random = GetEngine().GetRandom();
    for (;;) {
        co_await WaitForSeconds{float(random.Range(4, 13))};
        // Fetched from the handle again after each wait, because the animator may be gone by then.
        Animator* animator = _animationController.Get();
        // One more value than there are actions: the authored controller has a state for each.
        if (_statesCount >= 1 && animator)
            animator->SetInteger(kNpcAction, random.Range(1, _statesCount + 2));
        // A value left positive would start another action as soon as the bystander is back at
        // rest.
        co_await WaitForEndOfFrame{};
        if ((animator = _animationController.Get()))
            animator->SetInteger(kNpcAction, 0);
        co_await WaitForNextFrame{};
    }
}

}  // namespace hh
