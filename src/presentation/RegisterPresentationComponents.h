#pragma once

namespace hh {

// Makes the follow camera, the HUD gauges and the flickering lights nameable in scene files.
void RegisterPresentationComponents();

}  // namespace hh
