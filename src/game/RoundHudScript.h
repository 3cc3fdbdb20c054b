#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class Canvas;

// The HUD's round corner: the round, the zombies still to kill in it and the money this game's
// kills have earned, each text rewritten only when its figure changes; and a small "+5" (what
// a kill pays) that rises from each zombie as it falls. It sits on the map canvas and reads the
// game manager's counters, so the figures are always the round's own.
class RoundHudScript : public Component {
public:
    // The one of `engine`'s map scene, or null.
    static RoundHudScript* Instance(Engine& engine);
    RoundHudScript();

    float _popupSeconds = 1.0f;
    float _popupRise = 70;      // canvas units over the popup's life
    float _popupHeight = 2.0f;  // world units above the fallen zombie's feet

    static void DeclareFields(FieldTable<RoundHudScript>& table);

    // The figures on screen now.
    int ShownRound() const { return _round; }
    int ShownZombiesLeft() const { return _zombiesLeft; }
    int64_t ShownGameMoney() const { return _gameMoney; }
    int PopupsShown() const { return _popupsShown; }
    nlohmann::json Report() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void WatchZombies();
    void ShowPopup(const Vec3& world);
    void MovePopups(float dt);
    bool CanvasPoint(const Vec3& world, Vec2& point) const;

    // The corner's texts and the popups, found when the map is built.
    SceneRef<Text> _roundText{"Canvas/Round Info/Round"};
    SceneRef<Text> _zombiesText{"Canvas/Round Info/Zombies Left"};
    SceneRef<Text> _zombiesLabel{"Canvas/Round Info/Zombies Label"};
    SceneRef<Text> _moneyText{"Canvas/Round Info/Game Money"};
    std::string _roundWord;
    int _round = -1;
    int _zombiesLeft = -1;
    int64_t _gameMoney = -1;

    struct Popup {
        Handle<Text> _text;
        Handle<RectTransform> _rect;
        Vec3 _world{0, 0, 0};
        float _age = 0;
        bool _live = false;
    };
    static constexpr size_t kPopups = 8;
    std::array<SceneRef<Text>, kPopups> _popupTexts;
    std::array<Popup, kPopups> _popups;
    size_t _nextPopup = 0;
    int _popupsShown = 0;
    // Whether each pooled zombie stood at the last look: one that stood and now lies dead was
    // killed since, and a popup rises from it.
    std::vector<uint8_t> _standing;
};

}  // namespace hh
