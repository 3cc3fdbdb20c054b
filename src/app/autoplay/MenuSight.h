#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace hh {

class Engine;

// What the bot sees of the menu room: which of the boards' tap targets show on the screen and
// where (on the 1280x720 reference canvas), and the texts it reads to decide: the money and
// spares displays, the map board's name and research price, and the garage's or armoury's
// page name and price window. It reads and changes nothing else.
class MenuSight {
public:
    // The room's tap targets, in the order of the menu's own table.
    enum Target : uint8_t {
        kTapToPlay,
        kPlayEntry,
        kVehiclesEntry,
        kWeaponsEntry,
        kMapPlay,
        kMapBack,
        kMapLeft,
        kMapRight,
        kResearch,
        kTargets
    };
    struct Shown {
        bool _shown = false;
        Vec2 _centre{0, 0};
    };

    void Look(Engine& engine);

    bool InMenu() const { return _inMenu; }
    const Shown& Room(Target target) const { return _targets[target]; }

    int64_t _money = 0, _spares = 0;
    std::string _mapName;
    int64_t _researchPrice = 0;
    // The garage's or the armoury's page, whichever panel shows.
    std::string _pageName;
    bool _priceShown = false;  // the price window: the page's item is not owned
    int64_t _price = 0;

private:
    bool _inMenu = false;
    std::array<Shown, kTargets> _targets{};
};

}  // namespace hh
