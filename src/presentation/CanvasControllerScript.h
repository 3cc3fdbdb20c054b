#pragma once

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

// The map HUD's three gauges (health, ammunition, fuel), each two images that always show the
// same fill. The player pushes a fraction whenever a value changes; nothing is polled.
class CanvasControllerScript : public Component {
public:
    // The HUD of the scene `engine` runs, from its start step on; null before and without one.
    static CanvasControllerScript* Instance(Engine& engine);

    Handle<Image> _healthBar1;
    Handle<Image> _healthBar2;
    Handle<Image> _fuelBar1;
    Handle<Image> _fuelBar2;
    Handle<Image> _ammoBar1;
    Handle<Image> _ammoBar2;

    void SetHealthValue(float value);
    void SetAmmoValue(float value);
    void SetFuelValue(float value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Handle<Image> FindBar(const char* path) const;
};

}  // namespace hh
