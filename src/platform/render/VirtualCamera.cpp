#include "platform/render/VirtualCamera.h"

#include "platform/render/EnabledList.h"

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

VirtualCamera::~VirtualCamera() {
    EnabledList<VirtualCamera>::Remove(this, _enabledIndex);
}

void VirtualCamera::OnEnable() {
    _raisedAt = NextStamp();
    EnabledList<VirtualCamera>::Add(this, _enabledIndex);
}
void VirtualCamera::OnDisable() {
    EnabledList<VirtualCamera>::Remove(this, _enabledIndex);
}

void VirtualCamera::SetPriority(int priority) {
    if (priority > _priority)
        _raisedAt = NextStamp();
    _priority = priority;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : EnabledList<VirtualCamera>::Items()) {
        if (!best || v->_priority > best->_priority ||
            (v->_priority == best->_priority && v->_raisedAt > best->_raisedAt))
            best = v;
    }
    return best;
}

}  // namespace hh
