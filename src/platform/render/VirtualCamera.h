#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/ServerMember.h"

namespace hh {

class Engine;

// A camera placement that the main camera takes while this one is live. The live one is the
// enabled virtual camera with the highest priority; among equals, the one whose priority was
// raised (or that was enabled) most recently.
class VirtualCamera : public ServerMember<VirtualCamera, EnabledList<VirtualCamera>> {
public:
    int _priority = 10;
    float _fieldOfView = 60;

    static void DeclareFields(FieldTable<VirtualCamera>& t);

    int Priority() const { return _priority; }
    void SetPriority(int priority);

    // The live one among the enabled virtual cameras, or null.
    static VirtualCamera* Live(Engine& engine);

protected:
    void OnEnable() override;

private:
    uint64_t _raisedAt = 0;
};

}  // namespace hh
