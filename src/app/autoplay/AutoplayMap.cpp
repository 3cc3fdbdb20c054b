#include <cmath>

#include "app/autoplay/AutoplayBot.h"

namespace hh {

namespace {

// A gun keeps the bot this far from the nearest zombie; closer, it backs off while firing.
constexpr float kKeepAway = 3;
constexpr float kGunReach = 20;
constexpr float kMeleeReach = 3.2f;
// With the melee weapon, a zombie this near is fought before any bonus is fetched: walking
// off to a gun with the horde at its heels makes no kill and costs health.
constexpr float kMeleeEngage = 8;
// Below this health fill the bot stops fighting and runs, for first aid if there is any.
constexpr float kRunAway = 0.3f;
// How far a bonus may be for the bot to go for it.
constexpr float kBonusReach = 35;
constexpr float kHurt = 0.7f;      // below this health fill a first-aid kit is worth a detour
constexpr float kLowFuel = 0.85f;  // below this fuel fill a can is worth a detour
// The ground the bot keeps to while nothing draws it away: round where the game began.
constexpr float kHomeRadius = 14;
// A crowd worth driving into, how long a drive lasts and how long the vehicle rests after.
constexpr float kCrowdRadius = 12;
constexpr int kCrowd = 8;
constexpr float kVehicleReach = 30;
constexpr double kDriveSeconds = 7;
constexpr float kOvershoot = 6;
constexpr float kDriveHurt = 0.4f;
constexpr float kClear = 10;
constexpr float kBumper = 3.5f;
constexpr float kRunOver = 5;  // the speed a zombie must be hit at
constexpr double kChargeSeconds = 4;
constexpr double kRetreatSeconds = 3;
constexpr float kDriveFleeStep = 14;
constexpr double kVehicleRest = 8;
constexpr float kEmpty = 0.03f;  // a fuel fill this low will not move the vehicle
// Fleeing looks this far ahead in eight directions.
constexpr float kFleeStep = 7;
constexpr double kFleeSeconds = 0.5;
// Held against a wall: this little movement over this long sends the bot off sideways.
constexpr double kStuckSeconds = 1.2;
constexpr float kStuckDistance = 0.5f;

Vec3 Ground(const Vec3& v) {
    return {v.x, 0, v.z};
}

float GroundDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Ground(a - b));
}

}  // namespace

void AutoplayBot::EnterMap() {
    _gameTallies = 0;
    _home = _sight._player;
    _vehicleFreeAt = Now() + 15;
    _nextWander = 0;
    _fleeAt = -1;
    _stuckCheckAt = Now() + kStuckSeconds;
    _stuckCheckFrom = _sight._player;
    _unstickUntil = 0;
}

void AutoplayBot::Fight() {
    for (const char* key : {"W", "A", "S", "D"})
        _hands.Key(key, false);
    if (WantsVehicle() && GroundDistance(_sight._vehicle, _sight._player) < 4 &&
        Now() >= _nextVehicleTap) {
        if (const auto* drive = _sight.Button("InteractWithVehicle")) {
            _nextVehicleTap = Now() + 1;
            TapButton(*drive);
            _driveStarted = Now();
            _charging = false;
            _driveModeSince = Now();
            _stuckCheckAt = Now() + 2;
            _stuckCheckFrom = _sight._vehicle;
            _stuckChecks = 0;
        }
    }
    Walk();
    Aim();
}

bool AutoplayBot::WantsVehicle() const {
    if (!_sight._hasVehicle || Now() < _vehicleFreeAt || _sight._fuel < 0.15f ||
        GroundDistance(_sight._vehicle, _sight._player) > kVehicleReach)
        return false;
    return _sight.ZombiesWithin(kCrowdRadius) >= kCrowd;
}

bool AutoplayBot::WantsBonus(Vec3& at) const {
    using Kind = BotSight::Bonus::Kind;
    float best = kBonusReach;
    bool found = false;
    for (const BotSight::Bonus& b : _sight._bonuses) {
        const bool wanted =
            b._kind == Kind::Gun || (b._kind == Kind::Health && _sight._health < kHurt) ||
            (b._kind == Kind::Fuel && _sight._hasVehicle && _sight._fuel < kLowFuel) ||
            (b._kind == Kind::Melee && !_sight._gunInHand);
        const float d = GroundDistance(b._at, _sight._player);
        if (wanted && d < best) {
            best = d;
            at = b._at;
            found = true;
        }
    }
    return found;
}

Vec3 AutoplayBot::FleePoint(float step) {
    const double now = Now();
    if (_fleeAt >= 0 && now - _fleeAt < kFleeSeconds)
        return _fleeTo;
    _fleeAt = now;
    ++_decisions;
    const Vec3 me = _sight._player;
    float bestScore = -1e9f;
    _fleeTo = _home;
    const float turn = _random.Range(0.0f, 0.785f);  // so that a cornered bot tries new ways
    for (int i = 0; i < 8; ++i) {
        const float angle = turn + float(i) * 0.785398f;
        const Vec3 wanted = me + Vec3(std::cos(angle), 0, std::sin(angle)) * step;
        Vec3 onMesh;
        if (!_path.Walkable(wanted, onMesh) || GroundDistance(onMesh, wanted) > step * 0.2f)
            continue;  // a wall or the edge of the map that way
        float nearest = 1e9f;
        for (const Vec3& z : _sight._zombies)
            nearest = std::min(nearest, GroundDistance(z, onMesh));
        const float out = GroundDistance(onMesh, _home);
        const float score = std::min(nearest, 20.0f) - std::max(0.0f, out - kHomeRadius) * 0.5f;
        if (score > bestScore) {
            bestScore = score;
            _fleeTo = onMesh;
        }
    }
    return _fleeTo;
}

Vec3 AutoplayBot::WanderPoint() {
    const double now = Now();
    if (now >= _nextWander) {
        const float angle = _random.Range(0.0f, 6.2831853f);
        const float reach = _random.Range(2.0f, kHomeRadius);
        const Vec3 wanted = _home + Vec3(std::cos(angle), 0, std::sin(angle)) * reach;
        if (!_path.Walkable(wanted, _wanderTo))
            _wanderTo = _home;
        _nextWander = now + _random.Range(2.0f, 4.0f);
        ++_decisions;
    }
    return _wanderTo;
}

bool AutoplayBot::WalkGoal(Vec3& goal) {
    const Vec3 me = _sight._player;
    Vec3 zombie;
    float distance = 0;
    const bool seen = _sight.NearestZombie(zombie, distance);
    if (WantsVehicle()) {
        goal = _sight._vehicle;
        return true;
    }
    if (_sight._gunInHand) {
        if (seen && distance < kKeepAway) {
            goal = FleePoint(kFleeStep);
            return true;
        }
        if (WantsBonus(goal))
            return true;
        if (seen && distance > kGunReach * 0.8f) {
            goal = zombie;
            return true;
        }
        goal = WanderPoint();
        return GroundDistance(goal, me) > 1;
    }
    // Hands or a melee weapon: a gun first, else at them, the nearest first; a swing hits
    // harder than running costs, until the bot is nearly done for.
    if (_sight._health < kRunAway) {
        if (!WantsBonus(goal) || GroundDistance(goal, me) > kFleeStep)
            goal = FleePoint(kFleeStep);
        return true;
    }
    if (seen && distance < kMeleeEngage) {
        goal = zombie;
        return distance > kMeleeReach * 0.6f;
    }
    if (WantsBonus(goal))
        return true;
    if (seen) {
        goal = zombie;
        return distance > kMeleeReach * 0.6f;
    }
    goal = WanderPoint();
    return GroundDistance(goal, me) > 1;
}

void AutoplayBot::Walk() {
    const BotSight::Control& stick = _sight._walkStick;
    const double now = Now();
    Vec3 goal;
    const bool walk = WalkGoal(goal);
    Vec3 heading = walk ? _path.Towards(_sight._player, goal, now) : Vec3(0, 0, 0);
    // Pressed into something the mesh does not know (a car, a body): off sideways a moment.
    if (now >= _stuckCheckAt) {
        const bool stuck =
            _walking && GroundDistance(_sight._player, _stuckCheckFrom) < kStuckDistance;
        if (stuck) {
            const float angle = _random.Range(0.0f, 6.2831853f);
            _unstick = Vec3(std::cos(angle), 0, std::sin(angle));
            _unstickUntil = now + 0.7;
            ++_decisions;
        }
        _stuckCheckFrom = _sight._player;
        _stuckCheckAt = now + kStuckSeconds;
    }
    if (now < _unstickUntil)
        heading = _unstick;
    const Vec2 direction = _sight.StickFor(heading);
    _walking = stick._shown && glm::length(direction) > 0;
    _hands.Stick(1, _walking, stick._centre, stick._radius, direction);
}

void AutoplayBot::Aim() {
    const BotSight::Control& stick = _sight._aimStick;
    Vec3 zombie;
    float distance = 0;
    const bool seen = _sight.NearestZombie(zombie, distance);
    const float reach = _sight._gunInHand ? kGunReach : kMeleeReach;
    const bool hold = stick._shown && seen && distance < reach;
    const Vec2 direction = hold ? _sight.StickFor(zombie - _sight._player) : Vec2(0, 0);
    _hands.Stick(2, hold && glm::length(direction) > 0, stick._centre, stick._radius, direction);
}

void AutoplayBot::Drive() {
    _hands.Stick(1, false, {}, 0, {});
    _hands.Stick(2, false, {}, 0, {});
    const double now = Now();
    if (now >= _stuckCheckAt) {
        const bool stuck = GroundDistance(_sight._vehicle, _stuckCheckFrom) < 1;
        _stuckChecks = stuck ? _stuckChecks + 1 : 0;
        if (stuck)
            _reverseUntil = now + 1.2;
        _stuckCheckFrom = _sight._vehicle;
        _stuckCheckAt = now + 2;
    }
    Vec3 nearest = _home;
    float nearestDistance = 1e9f;
    for (const Vec3& z : _sight._zombies) {
        const float d = GroundDistance(z, _sight._vehicle);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = z;
        }
    }
    // Out when the drive has lasted, when there is nothing left to run over, when the tank
    // is dry or the vehicle will not come free; hurt, once clear of them, to find first aid.
    const bool hurt = _sight._health < kDriveHurt;
    const bool done = now - _driveStarted > kDriveSeconds ||
                      (_sight._zombies.empty() && now - _driveStarted > 3) ||
                      (hurt && nearestDistance > kClear) || _sight._fuel < kEmpty ||
                      _stuckChecks >= 3;
    if (done) {
        LeaveVehicle();
        return;
    }
    // Only a vehicle at speed runs a zombie over, and zombies crowd one that stands: it
    // drives clear to take a run, charges through the nearest, and drives clear again.
    const bool blocked = nearestDistance < kBumper && _sight._vehicleSpeed < kRunOver;
    if (_charging && (blocked || now - _driveModeSince > kChargeSeconds || hurt)) {
        _charging = false;
        _driveModeSince = now;
    } else if (!_charging && !hurt &&
               (nearestDistance > kClear || now - _driveModeSince > kRetreatSeconds)) {
        _charging = true;
        _driveModeSince = now;
        ++_decisions;
    }
    const Vec3 target = _charging ? nearest : FleePoint(kDriveFleeStep);
    Vec3 to = Ground(target - _sight._vehicle);
    const float reach = glm::length(to);
    // Aim through the zombie, not at it, so the vehicle is still at speed when it gets there.
    if (_charging && reach > 1e-3f)
        to += to / reach * kOvershoot;
    Steer(to, now < _reverseUntil);
}

void AutoplayBot::Steer(const Vec3& to, bool reversing) {
    const Vec3 forward = _sight._vehicleForward;
    const float side = glm::cross(forward, to).y;  // > 0: the target is on the right
    const float angle = std::atan2(side, glm::dot(forward, to));
    // A hard turn at speed circles the target for ever: off the gas, and brake, until it
    // comes round.
    const bool sharp = std::fabs(angle) > 1.0f;
    const bool slowDown = !reversing && sharp && _sight._vehicleSpeed > 7;
    _hands.Key("W", !reversing && !slowDown);
    _hands.Key("S", reversing || (slowDown && _sight._vehicleSpeed > 10));
    // Backing out turns the other way round.
    const bool turn = std::fabs(angle) > 0.12f;
    const bool steerRight = (angle > 0) != reversing;
    _hands.Key("D", turn && steerRight);
    _hands.Key("A", turn && !steerRight);
}

void AutoplayBot::LeaveVehicle() {
    const double now = Now();
    for (const char* key : {"W", "A", "S", "D"})
        _hands.Key(key, false);
    if (now < _nextVehicleTap)
        return;
    if (const auto* out = _sight.Button("InteractWithVehicle")) {
        _nextVehicleTap = now + 1;
        TapButton(*out);
        _vehicleFreeAt = now + (_stuckChecks >= 3 ? 2 * kVehicleRest : kVehicleRest);
        _stuckCheckAt = now + kStuckSeconds;
        _stuckCheckFrom = _sight._player;
    }
}

}  // namespace hh
