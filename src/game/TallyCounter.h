#pragma once

#include <cstddef>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class GameManagerScript;

// One counter of the round-end tally: counts a figure up from what the last tally showed, a
// tick (a sound, a pulse of its icon) for each step, at a pace a tap cuts short.
class TallyCounter {
public:
    // What one count-up shows, as a definition with defaults.
    struct Def {
        Text* _label = nullptr;
        Object* _icon = nullptr;  // pulses at each tick
        int _total = 0;
        int* _previous = nullptr;  // counted from, and set to `_total` once shown
        Color _pulseColor{1, 1, 1, 1};
        float _pulseTime = 0.1f;
        size_t _tick = 0;          // the manager's clip played at each tick
        bool _everyFrame = false;  // a tick each frame, else each hundredth of a second
    };

    explicit TallyCounter(GameManagerScript& game) : _game(game) {}
    TallyCounter(const TallyCounter&) = delete;
    TallyCounter& operator=(const TallyCounter&) = delete;

    // Started through the manager; ends half a second after the total shows.
    Routine CountUp(Def def);

private:
    void PulseIcon(Object& icon, const Def& def);

    GameManagerScript& _game;
    int _tallyCounter = 0;
};

}  // namespace hh
