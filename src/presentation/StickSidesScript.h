#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

// Puts the on-screen controls on the sides the player chose: with the sticks swapped (for
// left-handed play) every listed element is mirrored left for right, so the aim stick and the
// driving buttons sit on the left and the walking stick and the steering arrows on the right.
// A change in the settings panel shows at the next frame; nothing is done while none comes.
class StickSidesScript : public Component {
public:
    static void DeclareFields(FieldTable<StickSidesScript>& table);

    std::vector<Handle<Object>> _elements;

    bool Mirrored() const { return _mirrored; }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Placement {
        Handle<RectTransform> _rect;
        Vec2 _anchorMin, _anchorMax, _pivot, _position;
    };
    void Place(bool mirrored);

    std::vector<Placement> _authored;
    uint32_t _seenRevision = 0;
    bool _mirrored = false;
};

}  // namespace hh
