/*
 * Reads the world and the canvas once per Look into plain fields and lists that the bot's
 * decisions then query. The scene part takes positions, vehicle speed and the camera's ground
 * axes; the canvas part takes controls, gauges and buttons, with the controls scaled to a canvas
 * 720 units high. Button, StickFor, NearestZombie and ZombiesWithin work only on what the last
 * Look stored. Some readings deliberately outlive their source, such as a gauge that has been
 * hidden. SceneLoaded must come before the first Look at a new scene, because the zombie scripts
 * are listed once and kept.
 */
#include "app/autoplay/BotSight.h"

#include <cmath>

#include "enemies/ZombieControllerScript.h"
#include "game/BonusControllerScript.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "player/PlayerAnimatorParams.h"

namespace hh {

namespace {

// Gives a unit direction along the ground, or zero for a vector that is almost vertical, where
// dividing by the tiny length would give a meaningless direction.
Vec3 Flat(const Vec3& v) {
    const Vec3 f(v.x, 0, v.z);
    const float length = glm::length(f);
    return length > 1e-4f ? f / length : Vec3(0, 0, 0);
}

// The control stays marked as not shown when its object is missing, inactive, without a rectangle
// or without any area.
BotSight::Control ControlAt(const World& world, std::string_view path, float toReference) {
    BotSight::Control control;
    const Object* object = world.Find(path);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect || !object->ActiveInHierarchy())
        return control;
    const Vec2 size = (rect->ScreenMax() - rect->ScreenMin()) * toReference;
    if (size.x <= 0 || size.y <= 0)
        return control;
    control._shown = true;
    control._centre = rect->ScreenCenter() * toReference;
    control._radius = 0.5f * std::min(size.x, size.y);
    return control;
}

// The fill of a gauge's bar while it shows; `unseen` while it does not.
float BarFill(const World& world, std::string_view path, float unseen) {
    const Object* bar = world.Find(path);
    const Image* image = bar ? bar->GetComponent<Image>() : nullptr;
    return image && bar->ActiveInHierarchy() ? image->FillAmount() : unseen;
}

constexpr double kSpeedSeconds = 0.2;

// Whether an ancestor of `object` has `part` in its name.
bool UnderNamed(const Object& object, std::string_view part) {
    for (const Object* up = object.Parent(); up; up = up->Parent())
        if (up->Name().find(part) != std::string::npos)
            return true;
    return false;
}

}  // namespace

BotSight::BotSight() {
    _zombies.reserve(64);
    _bonuses.reserve(32);
    _buttons.reserve(64);
    _zombieScripts.reserve(64);
}

void BotSight::Look(Engine& engine, UiSystem& ui) {
    LookAtScene(engine);
    LookAtCanvas(engine, ui);
}

void BotSight::LookAtScene(Engine& engine) {
    const World& world = engine.GetWorld();
    const double now = engine.GetTime().GameTime();
    const Object* player = world.FindWithTag("Player");
    _hasPlayer = player && player->ActiveInHierarchy();
    if (_hasPlayer)
        _player = player->GetTransform().Position();
    const Object* vehicle = world.FindWithTag("Vehicle");
    const bool hadVehicle = _hasVehicle;
    _hasVehicle = vehicle && vehicle->ActiveInHierarchy();
    if (_hasVehicle) {
        _vehicle = vehicle->GetTransform().Position();
        // Physics steps every 0.02 s, frames every 1/60: speed is judged over a few steps.
        if (!hadVehicle) {
            // A vehicle that has just appeared has no earlier position to compare with, so its
            // speed starts at 0 and the first measuring span opens here.
            _speedFrom = _vehicle;
            _speedSince = now;
            _vehicleSpeed = 0;
        } else if (now - _speedSince >= kSpeedSeconds) {
            // Height is left out, so bouncing does not count as speed. Moving 3 units over the
            // ground in 0.25 s gives 12 units a second; between measurements the last speed
            // stands.
            _vehicleSpeed =
                glm::length(Vec3(_vehicle.x - _speedFrom.x, 0, _vehicle.z - _speedFrom.z)) /
                float(now - _speedSince);
            _speedFrom = _vehicle;
            _speedSince = now;
        }
        _vehicleForward = Flat(vehicle->GetTransform().Forward());
    }
    // The pool's zombies are never made or destroyed in play: listed once per scene.
    if (!_zombiesListed) {
        // The raw pointers gathered here are reused every frame, and only SceneLoaded clears the
        // flag that keeps them.
        _zombiesListed = true;
        _zombieScripts.clear();
        world.FindComponents(_zombieScripts, true);
    }
    _zombies.clear();
    for (const ZombieControllerScript* z : _zombieScripts)
        if (z->IsAlive() && z->GetObject().ActiveInHierarchy())
            _zombies.push_back(z->GetObject().GetTransform().Position());
    // Bonuses drop into the level at its top.
    _bonuses.clear();
    for (const auto& root : world.Roots()) {
        const BonusControllerScript* b = root->GetComponent<BonusControllerScript>();
        if (!b || b->IsTaken() || !root->ActiveInHierarchy())
            continue;
        // What the bonus is shows in its model: a weapon, a first-aid kit or a can.
        using Kind = Bonus::Kind;
        // Melee is tested first because the next test takes any weapon id above zero as a gun.
        // With neither a weapon nor health points, the bonus counts as fuel.
        const Kind kind = b->_weaponID == player_anim::kMeleeWeapon ? Kind::Melee
                          : b->_weaponID > 0                        ? Kind::Gun
                          : b->_healthPoints > 0                    ? Kind::Health
                                                                    : Kind::Fuel;
        _bonuses.push_back({root->GetTransform().Position(), kind});
    }
    if (const Camera* camera = Camera::Main(engine)) {
        const Transform& t = camera->GetObject().GetTransform();
        _cameraRight = Flat(t.Right());
        // A camera looking straight down has its up along the ground; a tilted one its forward.
        const Vec3 up = Flat(t.Up());
        // Forward steps in only when up has no ground part, as with a level camera. Pitched down
        // 60 degrees, up still has a ground part of about 0.87, which Flat stretches to 1.
        _cameraUp = glm::length(up) > 0 ? up : Flat(t.Forward());
    }
}

void BotSight::LookAtCanvas(Engine& engine, UiSystem& ui) {
    // Laid out afresh: the last frame's destroys may have freed what its layout listed.
    ui.Layout();
    // Button hands out pointers into this list, so a view it returned must not be kept past the
    // next Look.
    _buttons.clear();
    ui.VisibleButtons(_buttons);
    const Vec2 screen = ui.ScreenSize();
    // Height alone sets the scale for both axes: on a screen 1440 pixels high it is 0.5. A height
    // of zero falls back to 1 instead of dividing by it.
    const float toReference = screen.y > 0 ? 720.0f / screen.y : 1.0f;
    const World& world = engine.GetWorld();
    _walkStick = ControlAt(world, "Canvas/Joystick 1", toReference);
    _aimStick = ControlAt(world, "Canvas/Joystick 2", toReference);
    _vehicleArrows = ControlAt(world, "Canvas/Vehicle Arrows", toReference);
    const Object* ammo = world.Find("Canvas/AmmoBars");
    _gunInHand = ammo && ammo->ActiveInHierarchy();
    // The old reading is passed as the fallback, so a hidden bar keeps its last seen value.
    _health = BarFill(world, "Canvas/HealthBars/Bar 1", _health);
    _fuel = BarFill(world, "Canvas/VehicleFuelBars/Bar 1", _fuel);
}

const UiSystem::ButtonView* BotSight::Button(std::string_view name, std::string_view parent,
                                             bool pressable) const {
    // The first match in list order wins. The button's own name must match exactly, while the
    // parent may be any ancestor whose name merely contains the text.
    for (const UiSystem::ButtonView& view : _buttons) {
        const Object& object = view._button->GetObject();
        // With `pressable` false a button that cannot be tapped yet is found too, which lets
        // AnswerPanels notice a panel before its buttons work.
        if (object.Name() != name || (pressable && !view._pressable))
            continue;
        if (!parent.empty() && !UnderNamed(object, parent))
            continue;
        return &view;
    }
    return nullptr;
}

// Projects the ground direction onto the camera's axes. With right along x and up along z, (3, 5,
// 4) becomes (3, 4) and then (0.6, 0.8); the result has full length or is zero.
Vec2 BotSight::StickFor(const Vec3& world) const {
    const Vec3 flat(world.x, 0, world.z);
    const Vec2 stick(glm::dot(flat, _cameraRight), glm::dot(flat, _cameraUp));
    const float length = glm::length(stick);
    return length > 1e-4f ? stick / length : Vec2(0, 0);
}

bool BotSight::NearestZombie(Vec3& at, float& distance) const {
    bool found = false;
    for (const Vec3& z : _zombies) {
        const float d = glm::distance(Vec3(z.x, 0, z.z), Vec3(_player.x, 0, _player.z));
        // Testing `found` first means the caller's `distance` is not read before it has been set;
        // with no zombies both outputs stay untouched.
        if (!found || d < distance) {
            found = true;
            distance = d;
            at = z;
        }
    }
    return found;
}

// Distance is measured over the ground, and a zombie exactly at the radius is not counted.
int BotSight::ZombiesWithin(float radius) const {
    int n = 0;
    for (const Vec3& z : _zombies)
        if (glm::distance(Vec3(z.x, 0, z.z), Vec3(_player.x, 0, _player.z)) < radius)
            ++n;
    return n;
}

}  // namespace hh
