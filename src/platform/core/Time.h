#pragma once

#include <cstdint>

namespace hh {

// Frame clock of the engine: game time runs at the time scale, real time does not. A frame
// duration is capped so that a stall does not become one huge step.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    double GameTime() const { return _gameTime; }
    double RealTime() const { return _realTime; }
    uint64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Called by the engine loop once per frame with the real seconds since the last frame.
    void BeginFrame(double realSeconds);
    // Fixed steps due this frame (0 or more), consumed one by one.
    bool ConsumeFixedStep();
    bool InFixedStep() const { return _inFixedStep; }
    void SetInFixedStep(bool inStep) { _inFixedStep = inStep; }

private:
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _gameTime = 0;
    double _realTime = 0;
    double _fixedAccumulator = 0;
    uint64_t _frameCount = 0;
    float _timeScale = 1;
    int _targetFrameRate = -1;
    bool _inFixedStep = false;
};

}  // namespace hh
