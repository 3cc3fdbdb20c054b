#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiSystem.h"

namespace hh {

class Engine;
class Object;

// What the bot sees of the last frame, as a player sees the screen: where the player, the
// zombies still standing, the bonuses and the vehicle are, which way the camera looks, which
// canvas controls are shown and where (on the 1280x720 reference canvas), and which buttons a
// tap would press. It reads the scene and the canvas and changes nothing. The lists are kept
// between frames so looking allocates nothing once they have grown.
class BotSight {
public:
    struct Control {
        bool _shown = false;
        Vec2 _centre{0, 0};
        float _radius = 0;  // half the smaller side
    };

    BotSight();
    void Look(Engine& engine, UiSystem& ui);

    bool InMap() const { return _hasPlayer; }
    bool Driving() const { return _vehicleArrows._shown; }
    // A pressable button of that name below an object with `parent` in its name (empty: any).
    const UiSystem::ButtonView* Button(std::string_view name, std::string_view parent = {},
                                       bool pressable = true) const;
    // Ground-plane stick (x right, y up on the screen) that walks or aims along `world`.
    Vec2 StickFor(const Vec3& world) const;
    // The nearest standing zombie and its distance; false when none is standing.
    bool NearestZombie(Vec3& at, float& distance) const;
    int ZombiesWithin(float radius) const;

    // Starts the next map game's reading afresh (the fuel gauge is only seen while driving).
    void SceneLoaded() {
        _fuel = 1;
        _hasVehicle = false;
        _zombiesListed = false;
    }

    bool _hasPlayer = false;
    Vec3 _player{0, 0, 0};
    bool _hasVehicle = false;
    Vec3 _vehicle{0, 0, 0};
    Vec3 _vehicleForward{0, 0, 1};
    float _vehicleSpeed = 0;  // over the ground, from how far it moved since the last look
    bool _gunInHand = false;  // the ammo bars show
    float _health = 1;        // the health bar's fill
    float _fuel = 1;          // the fuel bar's fill, as last seen while driving
    struct Bonus {
        enum class Kind : uint8_t { Melee, Gun, Health, Fuel };
        Vec3 _at{0, 0, 0};
        Kind _kind = Kind::Gun;
    };
    std::vector<Vec3> _zombies;
    std::vector<Bonus> _bonuses;
    Control _walkStick, _aimStick, _vehicleArrows;
    std::vector<UiSystem::ButtonView> _buttons;

private:
    void LookAtScene(Engine& engine);
    void LookAtCanvas(Engine& engine, UiSystem& ui);

    Vec3 _speedFrom{0, 0, 0};
    double _speedSince = 0;
    Vec3 _cameraRight{1, 0, 0};
    Vec3 _cameraUp{0, 0, 1};
    std::vector<class ZombieControllerScript*> _zombieScripts;
    bool _zombiesListed = false;
};

}  // namespace hh
