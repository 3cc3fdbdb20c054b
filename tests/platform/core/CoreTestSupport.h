#pragma once

// Small components and helpers shared by the engine-core tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace hh::test {

// Writes "label:Hook" for every hook into a shared log, so a test can assert the exact order.
struct Recorder : Component {
    std::vector<std::string>* _log = nullptr;
    std::string _label;
    void Add(const char* hook) {
        if (_log)
            _log->push_back(_label + ":" + hook);
    }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
};

// A component that only owns timed routines.
struct Host : Component {};

// Components used as search targets.
struct Marker : Component {
    std::string _label;
};
struct OtherMarker : Component {
    std::string _label;
};

// An object that is built inactive, so components added to it run no hook until the test
// activates it.
inline Object* MakeInactive(World& world, const std::string& name, Object* parent = nullptr) {
    Object* o = world.CreateObject(name, parent);
    o->SetActive(false);
    return o;
}

inline Recorder* AddRecorder(Object* o, std::vector<std::string>& log, std::string label) {
    auto* r = o->AddComponent<Recorder>();
    r->_log = &log;
    r->_label = std::move(label);
    return r;
}

inline std::vector<std::string> WithPrefix(const std::vector<std::string>& log,
                                           const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : log)
        if (s.rfind(prefix, 0) == 0)
            out.push_back(s);
    return out;
}

inline void Frames(Engine& engine, int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i)
        engine.Frame(seconds);
}

inline void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Same rotation (q and -q are the same turn).
inline void ExpectSameRotation(const Quat& a, const Quat& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tolerance);
}

}  // namespace hh::test
