/*
 * Reads the main menu as it is displayed: where the room's targets lie on the screen, the money
 * and spares, the map and research labels, the open page's name and the buy window's price. Look
 * does it all in one pass, finding objects by path and turning their text back into numbers.
 * Outside the menu it only clears the targets, so the other readings keep their last values and
 * _inMenu has to be checked first.
 */
#include "app/autoplay/MenuSight.h"

#include <string_view>

#include "localization/NumberFormat.h"
#include "menu/RoomTargets.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

namespace hh {

namespace {

// The first text at or below `path`, as shown; empty when it does not show.
const std::string& ShownText(const World& world, std::string_view path) {
    // A static empty string gives the returned reference something lasting to point at.
    static const std::string kNone;
    const Object* object = world.Find(path);
    if (!object || !object->ActiveInHierarchy())
        return kNone;
    const Text* text = object->GetComponentInChildren<Text>();
    return text ? text->GetText() : kNone;
}

const std::string& RoomLabel(const World& world, std::string_view path) {
    static const std::string kNone;
    const Object* object = world.Find(path);
    const TextLabel3D* label = object ? object->GetComponent<TextLabel3D>() : nullptr;
    return label && object->ActiveInHierarchy() ? label->Text() : kNone;
}

// Text that does not parse counts as 0, so a 0 may also mean that no amount could be read.
int64_t Amount(const std::string& shown) {
    int64_t value = 0;
    return ParseN0(shown, value) ? value : 0;
}

}  // namespace

void MenuSight::Look(Engine& engine) {
    const World& world = engine.GetWorld();
    const Object* room = world.Find("Level");
    _inMenu = room && world.Find("Canvas/Main UI Section");
    _targets = {};
    if (!_inMenu)
        return;
    const Camera* camera = Camera::Main(engine);
    PhysicsWorld* physics = engine.Server<PhysicsWorld>();
    const InputSystem* input = engine.Server<InputSystem>();
    // Without a camera or input system the targets stay cleared, while the texts below are still
    // read.
    if (camera && input) {
        const Vec2 screen = input->ScreenSize();
        const float toReference = screen.y > 0 ? 720.0f / screen.y : 1.0f;
        const auto targets = RoomTargets();
        for (size_t i = 0; i < targets.size() && i < kTargets; ++i) {
            const Object* object = room->Find(targets[i]._path);
            Vec2 min, max;
            // The tap point is the middle of the target's screen box in canvas units: on a screen
            // 1440 high, a box from (200, 400) to (400, 600) gives (150, 250).
            if (object && RoomTargetOnScreen(*object, *camera, physics, screen, min, max))
                _targets[i] = {true, (min + max) * 0.5f * toReference};
        }
    }
    _money = Amount(ShownText(world, "Canvas/Main UI Section/Origin/Money BG/Text"));
    _spares = Amount(ShownText(world, "Canvas/Main UI Section/Origin/Spares BG/Text"));
    constexpr std::string_view kBoard3 =
        "Level/Main Menu Section/Interactive Objects/Board Origin 3";
    _mapName = RoomLabel(world, std::string(kBoard3) + "/Map Name");
    _researchPrice =
        Amount(RoomLabel(world, std::string(kBoard3) + "/Research Window/Research Price"));
    const std::string& vehicle =
        ShownText(world, "Canvas/VehicleMenu/Main Menu Bottom/Frame Car Name");
    // A vehicle name that shows takes precedence; the weapon page is consulted only when there is
    // none.
    _pageName = !vehicle.empty()
                    ? vehicle
                    : ShownText(world, "Canvas/WeaponMenu/Main Menu Bottom/Frame Weapon Name");
    const Object* window = world.Find("Canvas/Buy Window");
    // Kept apart from the price, so a closed window can be told from a price that reads as 0.
    _priceShown = window && window->ActiveInHierarchy();
    _price = _priceShown ? Amount(ShownText(world, "Canvas/Buy Window/Price Text")) : 0;
}

}  // namespace hh
