#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace hh {

// A parameter's id: a hash of its name, worked out once (at compile time for a literal), so
// setting a parameter every frame neither builds nor compares strings.
struct AnimatorParam {
    uint32_t _id = 0;
    constexpr AnimatorParam() = default;
    constexpr explicit AnimatorParam(std::string_view name) : _id(Hash(name)) {}
    constexpr bool operator==(const AnimatorParam&) const = default;

    static constexpr uint32_t Hash(std::string_view name) {
        uint32_t h = 2166136261u;  // FNV-1a
        for (char c : name)
            h = (h ^ uint8_t(c)) * 16777619u;
        return h;
    }
};

enum class AnimatorParamType : uint8_t { Float, Int, Bool, Trigger };

// A parameter a controller declares, with its value before anything sets it. It names the
// parameter by the same constant the scripts set it with, so the name is spelled once.
struct AnimatorParamDecl {
    AnimatorParam _param;
    AnimatorParamType _type = AnimatorParamType::Float;
    float _default = 0;
};

// The named values one animator's clips are driven by. A fixed table: nothing is allocated
// when parameters are set or read.
class AnimatorParameters {
public:
    static constexpr int kCapacity = 16;

    // Replaces the table by the controller's declarations, each at its default.
    void Declare(std::span<const AnimatorParamDecl> decls);
    bool Has(AnimatorParam p) const { return Find(p) >= 0; }
    bool Has(AnimatorParam p, AnimatorParamType type) const;

    // Setters return false (and change nothing) for a parameter that is not declared with
    // that type.
    bool SetFloat(AnimatorParam p, float value);
    // Moves the value towards `target` as a first-order lag with time constant `dampTime`:
    // after `deltaTime` seconds it has covered 1 - e^(-deltaTime / dampTime) of the way, so the
    // result does not depend on how the time is cut into frames.
    bool SetFloat(AnimatorParam p, float target, float dampTime, float deltaTime);
    bool SetInteger(AnimatorParam p, int value);
    bool SetBool(AnimatorParam p, bool value);
    bool SetTrigger(AnimatorParam p);
    bool ResetTrigger(AnimatorParam p);

    float GetFloat(AnimatorParam p) const;
    int GetInteger(AnimatorParam p) const;
    bool GetBool(AnimatorParam p) const;
    // Whether the trigger is set and not yet consumed.
    bool IsTriggerSet(AnimatorParam p) const { return GetBool(p); }
    // True once for each time the trigger was set: the clip logic that reacts to it calls this.
    bool ConsumeTrigger(AnimatorParam p);
    void ResetAllTriggers();

private:
    struct Entry {
        uint32_t _id = 0;
        AnimatorParamType _type = AnimatorParamType::Float;
        float _value = 0;  // ints and bools are held exactly in a float's range
    };
    int Find(AnimatorParam p) const;
    Entry* Writable(AnimatorParam p, AnimatorParamType type);

    std::array<Entry, kCapacity> _entries{};
    int _count = 0;
};

}  // namespace hh
