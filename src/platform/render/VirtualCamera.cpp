/*
 * Picks the live camera by priority, then by a stamp from one counter shared by all cameras:
 * enabling a camera or raising its priority takes the next number, so the later one wins a tie.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

namespace {
uint64_t NextStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}
}  // namespace

void VirtualCamera::DeclareFields(FieldTable<VirtualCamera>& t) {
    t.Field("_priority", &VirtualCamera::_priority)
        .Field("_fieldOfView", &VirtualCamera::_fieldOfView);
}

void VirtualCamera::OnEnable() {
    _raisedAt = NextStamp();
    JoinServer();
}

void VirtualCamera::SetPriority(int priority) {
    // Setting the same or a lower priority keeps the old stamp, so it does not win ties anew.
    if (priority > _priority)
        _raisedAt = NextStamp();
    _priority = priority;
}

VirtualCamera* VirtualCamera::Live(Engine& engine) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : engine.Enabled<VirtualCamera>()) {
        if (!best || v->_priority > best->_priority ||
            (v->_priority == best->_priority && v->_raisedAt > best->_raisedAt))
            best = v;
    }
    return best;
}

}  // namespace hh
