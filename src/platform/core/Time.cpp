#include "platform/core/Time.h"

namespace hh {

void Time::BeginFrame(double realSeconds) {
    if (realSeconds < 0)
        realSeconds = 0;
    _realTime += realSeconds;
    _unscaledDeltaTime = float(realSeconds > kMaximumDeltaTime ? kMaximumDeltaTime : realSeconds);
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _gameTime += _deltaTime;
    _fixedAccumulator += _deltaTime;
    ++_frameCount;
}

bool Time::ConsumeFixedStep() {
    // A small tolerance keeps 60 Hz frames from drifting into an extra step now and then.
    if (_fixedAccumulator + 1e-6 < kFixedDeltaTime)
        return false;
    _fixedAccumulator -= kFixedDeltaTime;
    return true;
}

}  // namespace hh
