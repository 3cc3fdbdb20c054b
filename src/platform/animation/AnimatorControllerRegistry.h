#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"

namespace hh {

// The animator controllers a scene file can name in "_controller". The platform brings none:
// each game folder registers the controllers of its characters along with its components, as
// the component registry takes component types.
class AnimatorControllerRegistry {
public:
    static AnimatorControllerRegistry& Instance();

    // Takes the controller under its Name(); a name already taken keeps its first controller,
    // so registering a folder twice changes nothing.
    void Register(std::unique_ptr<const AnimatorController> controller);
    // Null for a name nobody registered.
    const AnimatorController* Find(std::string_view name) const;
    // "A, B or C", for an error that lists what a file may name.
    std::string NameList() const;

private:
    std::vector<std::unique_ptr<const AnimatorController>> _controllers;
};

}  // namespace hh
