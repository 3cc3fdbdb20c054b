#pragma once

#include "platform/animation/Animation.h"
#include "platform/core/Core.h"

namespace hh {

// A bystander placed for atmosphere: now and then it plays one of its idle actions, chosen at
// random, by pulsing the animator's "npcAction" for one frame.
class NormalNPCScript : public Component {
public:
    Handle<Animator> _animationController;
    int _statesCount = 0;

    static void DeclareFields(FieldTable<NormalNPCScript>& table);
    Routine NpcBehaviour();

protected:
    void Start() override;
};

}  // namespace hh
