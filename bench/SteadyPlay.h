#pragma once

#include "platform/core/Core.h"

namespace hh::bench {

// Frames a map benchmark runs before it measures: ten seconds in, the first round's zombies are
// out of the ground and hunting, so the meshes they first draw and the lists they first join
// have been made.
constexpr int kWarmUpFrames = 600;

// Keeps a loaded map in play for as long as a benchmark runs. A mortal player falls to the first
// zombies within seconds and every frame after is a game frozen behind the death panel (measured
// on its own); a bonus drop copies its template, an event every few seconds rather than the work
// of a frame. So the player cannot die and nothing drops.
void KeepPlaying(World& world);

}  // namespace hh::bench
