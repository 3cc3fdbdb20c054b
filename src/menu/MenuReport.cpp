// The menu's section of the run report: its state and what it shows, and every tap target of
// the room and of the canvas now on screen, placed on the reference canvas so that an input
// script can tap them.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "localization/NumberFormat.h"
#include "menu/MenuManagerScript.h"

namespace hh {

namespace {

struct RoomTarget {
    const char* _path;  // under the room
    MenuManagerScript::Menus _state;
};

const RoomTarget kRoomTargets[] = {
    {"Main Menu Section/Interactive Objects/Board Origin 1/TAP TO PLAY",
     MenuManagerScript::Menus::Main},
    {"Main Menu Section/Interactive Objects/Board Origin 2/PLAY BUTTON",
     MenuManagerScript::Menus::Selector},
    {"Main Menu Section/Interactive Objects/Board Origin 2/VEHICLES BUTTON",
     MenuManagerScript::Menus::Selector},
    {"Main Menu Section/Interactive Objects/Board Origin 2/WEAPONS BUTTON",
     MenuManagerScript::Menus::Selector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Play Button",
     MenuManagerScript::Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Back Button",
     MenuManagerScript::Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Left Arrow",
     MenuManagerScript::Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Right Arrow",
     MenuManagerScript::Menus::MapSelector},
    {"Main Menu Section/Interactive Objects/Board Origin 3/Research Window/Research Header",
     MenuManagerScript::Menus::MapSelector},
};

// The screen rect (window pixels) of a box collider's eight corners; false when any corner
// lies behind the camera.
bool ProjectBox(const BoxCollider& box, const Camera& camera, Vec2 screen, Vec2& min, Vec2& max) {
    const Transform& transform = box.GetTransform();
    min = Vec2(1e9f);
    max = Vec2(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                        corner & 4 ? 0.5f : -0.5f};
        const Vec3 world = transform.TransformPoint(box._center + sign * box._size);
        const Vec3 pixel = camera.WorldToScreenPoint(world, screen);
        if (pixel.z <= 0)
            return false;
        min = glm::min(min, Vec2(pixel));
        max = glm::max(max, Vec2(pixel));
    }
    return true;
}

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
    for (const RoomTarget& target : kRoomTargets) {
        Object* object = Room(target._path);
        const auto* box = object ? object->GetComponent<BoxCollider>() : nullptr;
        Vec2 min, max;
        if (!box || !object->ActiveInHierarchy() || !ProjectBox(*box, *camera, screen, min, max))
            continue;
        min = glm::max(min, Vec2(0, 0));
        max = glm::min(max, screen);
        if (max.x <= min.x || max.y <= min.y)
            continue;
        // An entry hidden behind another board is not on screen: the ray from the centre of
        // its rect must reach it.
        RaycastHit hit;
        const Ray ray = camera->ScreenPointToRay((min + max) * 0.5f, screen);
        if (!physics || !physics->Raycast(ray, 500, hit) || hit._collider != box)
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
            {"targets", targets}};
}

}  // namespace hh
