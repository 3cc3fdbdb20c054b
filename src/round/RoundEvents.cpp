/*
 * Keeps each engine's single listener as a plain non-owning pointer in engine-local storage.
 */
#include "round/RoundEvents.h"

#include "platform/core/Engine.h"

namespace hh {

namespace {
struct RoundListener {
    RoundEvents* _listener = nullptr;
};
}  // namespace

RoundEvents* RoundEvents::Of(Engine& engine) {
    return EngineLocal<RoundListener>(engine)._listener;
}

void RoundEvents::Listen(Engine& engine) {
    EngineLocal<RoundListener>(engine)._listener = this;
}

void RoundEvents::StopListening(Engine& engine) {
    RoundEvents*& listener = EngineLocal<RoundListener>(engine)._listener;
    // A newer listener may have taken the slot since, and it must stay registered.
    if (listener == this)
        listener = nullptr;
}

}  // namespace hh
