#pragma once

#include "round/Hit.h"

namespace hh {

class Engine;

// What the actors of a round tell the game that runs it: a zombie killed, a zombie back in
// its pool, the player dead. One listener per engine, the map's game manager, from its
// creation to its destruction; in a scene without one (the menu, a test yard) nobody listens
// and Of returns null. The actors need no header of the game for it.
class RoundEvents {
public:
    virtual ~RoundEvents() = default;

    // A zombie died of a hit `killedBy` dealt; `isKilledByCar` when the vehicle ran it over.
    virtual void AddKill(bool isKilledByCar, HitCause killedBy) = 0;
    // A dead zombie is back in its pool.
    virtual void OnZombieReturned() = 0;
    // The player died.
    virtual void EndGame() = 0;

    // The listener of `engine`, or null.
    static RoundEvents* Of(Engine& engine);

protected:
    // Makes this the listener of `engine`, and lets go again (if it still is).
    void Listen(Engine& engine);
    void StopListening(Engine& engine);
};

}  // namespace hh
