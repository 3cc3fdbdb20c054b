/*
 * Copies the game manager's round counters into the HUD texts and raises a reward popup wherever a
 * pooled zombie stops standing. Start publishes the component in a per-engine slot, writes the
 * fixed words and fills the popup slots. Each Update then refreshes the figures, compares every
 * pooled zombie with how it stood last frame, and advances the live popups, in that order. The
 * popup slots are a ring used in turn, so when kills come faster than popups expire, the newest
 * takes over the oldest slot.
 */
#include "game/RoundHudScript.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "enemies/ZombieControllerScript.h"
#include "game/GameManagerScript.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "platform/core/ComponentType.h"
#include "platform/render/Render.h"

namespace hh {

namespace {
// Kept per engine, so Instance answers for the engine it is asked about; null until a HUD has
// started there.
struct SceneRoundHud {
    RoundHudScript* _hud = nullptr;
};
constexpr const char* kRoundKey = "Round";
constexpr const char* kZombiesKey = "HudZombiesLeft";
constexpr const char* kPopupPaths[] = {"Canvas/Kill Popups/Popup 0", "Canvas/Kill Popups/Popup 1",
                                       "Canvas/Kill Popups/Popup 2", "Canvas/Kill Popups/Popup 3",
                                       "Canvas/Kill Popups/Popup 4", "Canvas/Kill Popups/Popup 5",
                                       "Canvas/Kill Popups/Popup 6", "Canvas/Kill Popups/Popup 7"};
// Expands to one SceneRef per index, so each gets its path at construction.
template <size_t... I>
std::array<SceneRef<Text>, sizeof...(I)> PopupRefs(std::index_sequence<I...>) {
    return {SceneRef<Text>(kPopupPaths[I])...};
}

}  // namespace

RoundHudScript* RoundHudScript::Instance(Engine& engine) {
    return EngineLocal<SceneRoundHud>(engine)._hud;
}

RoundHudScript::RoundHudScript() : _popupTexts(PopupRefs(std::make_index_sequence<kPopups>{})) {
    // The paths are indexed by kPopups, so one too few would be read past the end and one too many
    // would never be used.
    static_assert(std::size(kPopupPaths) == kPopups);
}

void RoundHudScript::DeclareFields(FieldTable<RoundHudScript>& table) {
    table.Field("_popupSeconds", &RoundHudScript::_popupSeconds)
        .Field("_popupRise", &RoundHudScript::_popupRise)
        .Field("_popupHeight", &RoundHudScript::_popupHeight)
        .Refs(&RoundHudScript::_roundText, &RoundHudScript::_zombiesText,
              &RoundHudScript::_zombiesLabel, &RoundHudScript::_moneyText,
              &RoundHudScript::_popupTexts);
}

void RoundHudScript::Start() {
    EngineLocal<SceneRoundHud>(GetEngine())._hud = this;
    _roundWord = LocalizationManager::Localize(kRoundKey);
    if (Text* label = _zombiesLabel.Get())
        label->SetText(LocalizationManager::Localize(kZombiesKey));
    // Every popup says the same, so its words are written once.
    const std::string reward = "+" + FormatN0(GameManagerScript::kMoneyPerKill);
    for (size_t i = 0; i < kPopups; ++i) {
        Text* text = _popupTexts[i].Get();
        if (!text)
            continue;
        // Filled only when the text was found; otherwise `_text` stays empty, which ShowPopup and
        // MovePopups check for.
        Popup& p = _popups[i];
        p._text = text;
        p._rect = text->GetObject().GetComponent<RectTransform>();
        text->SetText(reward);
        text->GetObject().SetActive(false);
    }
    // The remembered figures start at -1, which no real figure equals, so this first pass writes
    // all three texts, zeros included.
    Refresh();
}

void RoundHudScript::OnDestroy() {
    RoundHudScript*& hud = EngineLocal<SceneRoundHud>(GetEngine())._hud;
    // Another HUD may have started and taken the slot since; only the one still named there may
    // clear it.
    if (hud == this)
        hud = nullptr;
}

void RoundHudScript::Update() {
    Refresh();
    WatchZombies();
    MovePopups(GetEngine().GetTime().DeltaTime());
}

void RoundHudScript::Refresh() {
    const GameManagerScript* game = GameManagerScript::Instance(GetEngine());
    if (!game)
        return;
    const ZombieRounds& rounds = game->Rounds();
    const int round = rounds._currentRound;
    // Kills beyond the round's quota would make this negative, so it stops at 0: with 10 to kill,
    // 4 killed shows 6 and 11 killed shows 0.
    const int left = std::max(0, rounds._zombieToKillCount - rounds._currentRoundZombiesKilled);
    const int64_t money = game->GameMoney();
    // Texts are written only when their figure changes: no string is built in a quiet frame.
    if (round != _round) {
        // Remembered even when the text is missing, so Report and the Shown getters still give the
        // figure.
        _round = round;
        if (Text* text = _roundText.Get())
            text->SetText(_roundWord + " " + std::to_string(round));
    }
    if (left != _zombiesLeft) {
        _zombiesLeft = left;
        if (Text* text = _zombiesText.Get())
            text->SetText(std::to_string(left));
    }
    if (money != _gameMoney) {
        _gameMoney = money;
        if (Text* text = _moneyText.Get())
            text->SetText(FormatN0(money));
    }
}

void RoundHudScript::WatchZombies() {
    const GameManagerScript* game = GameManagerScript::Instance(GetEngine());
    if (!game)
        return;
    const std::vector<Handle<Object>>& pool = game->Rounds()._zombies;
    if (_standing.size() != pool.size())
        _standing.assign(pool.size(), 0);  // once, when the pool is filled
    for (size_t i = 0; i < pool.size(); ++i) {
        const Object* pooled = pool[i].Get();
        const ZombieControllerScript* zombie = game->Rounds().PooledZombie(i);
        const bool standing = pooled && pooled->ActiveInHierarchy() && zombie && zombie->IsAlive();
        // The pooled object must still be active: a zombie that vanishes because its object was
        // switched off raises no popup, only one that is down while still in the scene.
        if (_standing[i] && !standing && zombie && pooled && pooled->ActiveInHierarchy())
            ShowPopup(zombie->GetTransform().Position());
        // Stored after the comparison, so a body that goes on lying there raises its popup only
        // once.
        _standing[i] = standing ? 1 : 0;
    }
}

// Converts a world point to canvas units measured from the top left. On false, `point` is left
// untouched.
bool RoundHudScript::CanvasPoint(const Vec3& world, Vec2& point) const {
    const Canvas* canvas = GetObject().GetComponent<Canvas>();
    const Camera* camera = Camera::Main(GetEngine());
    if (!canvas || !camera || canvas->Scale() <= 0)
        return false;
    const Vec2 screen = canvas->ScreenSize();
    const Vec3 pixel = camera->WorldToScreenPoint(world, screen);
    // The point is behind the camera, where its pixel position would be meaningless.
    if (pixel.z <= 0)
        return false;
    // Pixels count up from the bottom, the canvas down from the top. On a screen 1080 high at
    // scale 2, pixel (600, 880) becomes (300, 100).
    point = {pixel.x / canvas->Scale(), (screen.y - pixel.y) / canvas->Scale()};
    return true;
}

void RoundHudScript::ShowPopup(const Vec3& world) {
    Popup& p = _popups[_nextPopup];
    if (!p._text)
        return;
    _nextPopup = (_nextPopup + 1) % kPopups;
    p._world = world + Vec3(0, _popupHeight, 0);
    p._age = 0;
    p._live = true;
    ++_popupsShown;
    p._text->GetObject().SetActive(true);
    // Places the popup at once, or hides it again if its point cannot be seen; a step of 0 leaves
    // the age of the others alone.
    MovePopups(0);
}

void RoundHudScript::MovePopups(float dt) {
    for (Popup& p : _popups) {
        if (!p._live)
            continue;
        p._age += dt;
        Text* text = p._text.Get();
        RectTransform* rect = p._rect.Get();
        Vec2 at;
        // A popup whose point passes behind the camera ends here for good; it does not come back
        // when the camera turns round.
        if (!text || !rect || p._age >= _popupSeconds || !CanvasPoint(p._world, at)) {
            p._live = false;
            if (text)
                text->GetObject().SetActive(false);
            continue;
        }
        // It follows the body as the camera moves, rising and fading over its second.
        const float t = _popupSeconds > 0 ? p._age / _popupSeconds : 1;
        rect->_anchoredPosition = at + Vec2(0, _popupRise * t);
        // Opaque for the first 60% of its life, then fading evenly: at t = 0.8 the alpha is 0.2 *
        // 2.5 = 0.5.
        text->SetAlpha(std::min(1.0f, (1 - t) * 2.5f));
    }
}

nlohmann::json RoundHudScript::Report() const {
    // Reads the words back from the text itself, so the report can be compared with the figures
    // beside it; a missing text gives an empty string.
    auto shown = [](const SceneRef<Text>& h) {
        const Text* t = h.Get();
        return t ? t->GetText() : std::string();
    };
    return nlohmann::json{{"round", _round},
                          {"zombiesLeft", _zombiesLeft},
                          {"gameMoney", _gameMoney},
                          {"texts",
                           {{"round", shown(_roundText)},
                            {"zombiesLeft", shown(_zombiesText)},
                            {"gameMoney", shown(_moneyText)}}},
                          {"killPopups", _popupsShown}};
}

}  // namespace hh
