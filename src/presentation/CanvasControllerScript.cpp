/*
 * Keeps one registered HUD per engine and passes gauge fractions on to pairs of bar images. Start
 * registers the component and finds the bars by child path, so callers must handle a null Instance
 * before then.
 */
#include "presentation/CanvasControllerScript.h"

namespace hh {

namespace {
struct SceneHud {
    CanvasControllerScript* _hud = nullptr;
};

void SetFill(const Handle<Image>& image, float value) {
    if (Image* i = image.Get())
        i->SetFillAmount(value);
}
}  // namespace

CanvasControllerScript* CanvasControllerScript::Instance(Engine& engine) {
    return EngineLocal<SceneHud>(engine)._hud;
}

Handle<Image> CanvasControllerScript::FindBar(const char* path) const {
    Object* o = GetObject().Find(path);
    // A missing child gives an empty handle, which SetFill skips, so a HUD without some bar still
    // works.
    return o ? Handle<Image>(o->GetComponent<Image>()) : Handle<Image>();
}

void CanvasControllerScript::Start() {
    EngineLocal<SceneHud>(GetEngine())._hud = this;
    _healthBar1 = FindBar("HealthBars/Bar 1");
    _healthBar2 = FindBar("HealthBars/Bar 2");
    _ammoBar1 = FindBar("AmmoBars/Bar 1");
    _ammoBar2 = FindBar("AmmoBars/Bar 2");
    _fuelBar1 = FindBar("VehicleFuelBars/Bar 1");
    _fuelBar2 = FindBar("VehicleFuelBars/Bar 2");
}

void CanvasControllerScript::OnDestroy() {
    // A reference into the engine's slot, cleared only while it still names this component, so
    // another HUD registered since then stays reachable.
    CanvasControllerScript*& hud = EngineLocal<SceneHud>(GetEngine())._hud;
    if (hud == this)
        hud = nullptr;
}

void CanvasControllerScript::SetHealthValue(float value) {
    SetFill(_healthBar1, value);
    SetFill(_healthBar2, value);
}

void CanvasControllerScript::SetAmmoValue(float value) {
    SetFill(_ammoBar1, value);
    SetFill(_ammoBar2, value);
}

void CanvasControllerScript::SetFuelValue(float value) {
    SetFill(_fuelBar1, value);
    SetFill(_fuelBar2, value);
}

}  // namespace hh
