// The menu's section of the run report: its state and what it shows, and every tap target of
// the room and of the canvas now on screen, placed on the reference canvas so that an input
// script can tap them.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "localization/NumberFormat.h"
#include "menu/MenuManagerScript.h"
#include "menu/RoomTargets.h"

namespace hh {

namespace {

nlohmann::json Rect(Vec2 min, Vec2 max, float toReference) {
    return {min.x * toReference, min.y * toReference, (max.x - min.x) * toReference,
            (max.y - min.y) * toReference};
}

}  // namespace

void MenuManagerScript::AddRoomTargets(nlohmann::json& targets) {
    const Camera* camera = _camera.Get();
    const InputSystem* input = GetEngine().Server<InputSystem>();
    PhysicsWorld* physics = GetEngine().Server<PhysicsWorld>();
    if (!camera || !input)
        return;
    const Vec2 screen = input->ScreenSize();
    const float toReference = screen.y > 0 ? 720.0f / screen.y : 1.0f;
    for (const RoomTarget& target : RoomTargets()) {
        Object* object = Room(target._path);
        Vec2 min, max;
        if (!object || !RoomTargetOnScreen(*object, *camera, physics, screen, min, max))
            continue;
        const bool pressable = _isAllowToClick && _currentMenu == target._state;
        targets.push_back({{"name", object->Name()},
                           {"path", object->Path()},
                           {"kind", "room"},
                           {"rect", Rect(min, max, toReference)},
                           {"pressable", pressable}});
    }
}

nlohmann::json MenuManagerScript::ReportSection() {
    nlohmann::json targets = nlohmann::json::array();
    AddRoomTargets(targets);
    if (auto* ui = GetEngine().Server<UiSystem>()) {
        ui->Layout();
        std::vector<UiSystem::ButtonView> buttons;
        ui->VisibleButtons(buttons);
        for (nlohmann::json& button : UiSystem::ButtonsJson(buttons)) {
            button["kind"] = "canvas";
            targets.push_back(std::move(button));
        }
    }
    // The displays as the player reads them, and the numbers read back from them.
    auto shown = [this](const char* path, nlohmann::json& number) {
        const Object* o = Ui(path);
        const Text* text = o ? o->GetComponent<Text>() : nullptr;
        int64_t value = 0;
        number = text && ParseN0(text->GetText(), value) ? nlohmann::json(value) : nullptr;
        return text ? text->GetText() : std::string();
    };
    nlohmann::json money, spares;
    const std::string moneyText = shown(kMoneyText, money);
    const std::string sparesText = shown(kSparesText, spares);
    return {{"state", MenuName(_currentMenu)},
            {"mapId", _currentMapID},
            {"vehiclePage", _currentVehiclePage},
            {"weaponPage", _currentWeaponPage},
            {"money", money},
            {"spares", spares},
            {"moneyText", moneyText},
            {"sparesText", sparesText},
            {"taps", _taps},
            {"allowToClick", _isAllowToClick},
            {"quit", {{"offered", QuitOffered()}, {"asked", QuitAsked()}}},
            {"targets", targets}};
}

}  // namespace hh
