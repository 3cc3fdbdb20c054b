#include "game/RoundHudScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "enemies/ZombieControllerScript.h"
#include "game/GameManagerScript.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "platform/core/ComponentType.h"
#include "platform/render/Render.h"

namespace hh {

namespace {
struct SceneRoundHud {
    RoundHudScript* _hud = nullptr;
};
constexpr const char* kRoundPath = "Round Info/Round";
constexpr const char* kZombiesPath = "Round Info/Zombies Left";
constexpr const char* kZombiesLabelPath = "Round Info/Zombies Label";
constexpr const char* kMoneyPath = "Round Info/Game Money";
constexpr const char* kPopupsPath = "Kill Popups";
constexpr const char* kRoundKey = "Round";
constexpr const char* kZombiesKey = "HudZombiesLeft";

template <class T>
Handle<T> Find(Object& from, const char* path) {
    Object* o = from.Find(path);
    return o ? Handle<T>(o->GetComponent<T>()) : Handle<T>();
}

}  // namespace

RoundHudScript* RoundHudScript::Instance(Engine& engine) {
    return EngineLocal<SceneRoundHud>(engine)._hud;
}

void RoundHudScript::DeclareFields(FieldTable<RoundHudScript>& table) {
    table.Field("_popupSeconds", &RoundHudScript::_popupSeconds)
        .Field("_popupRise", &RoundHudScript::_popupRise)
        .Field("_popupHeight", &RoundHudScript::_popupHeight);
}

void RoundHudScript::Start() {
    EngineLocal<SceneRoundHud>(GetEngine())._hud = this;
    Object& canvas = GetObject();
    _roundText = Find<Text>(canvas, kRoundPath);
    _zombiesText = Find<Text>(canvas, kZombiesPath);
    _moneyText = Find<Text>(canvas, kMoneyPath);
    _roundWord = LocalizationManager::Localize(kRoundKey);
    if (Text* label = Find<Text>(canvas, kZombiesLabelPath).Get())
        label->SetText(LocalizationManager::Localize(kZombiesKey));
    // Every popup says the same, so its words are written once.
    const std::string reward = "+" + FormatN0(GameManagerScript::kMoneyPerKill);
    if (Object* popups = canvas.Find(kPopupsPath))
        for (size_t i = 0; i < kPopups && i < popups->ChildCount(); ++i) {
            Object* child = popups->Child(i);
            Popup& p = _popups[i];
            p._text = child->GetComponent<Text>();
            p._rect = child->GetComponent<RectTransform>();
            if (Text* text = p._text.Get())
                text->SetText(reward);
            child->SetActive(false);
        }
    Refresh();
}

void RoundHudScript::OnDestroy() {
    RoundHudScript*& hud = EngineLocal<SceneRoundHud>(GetEngine())._hud;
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
    const int left = std::max(0, rounds._zombieToKillCount - rounds._currentRoundZombiesKilled);
    const int64_t money = game->GameMoney();
    // Texts are written only when their figure changes: no string is built in a quiet frame.
    if (round != _round) {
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
        if (_standing[i] && !standing && zombie && pooled && pooled->ActiveInHierarchy())
            ShowPopup(zombie->GetTransform().Position());
        _standing[i] = standing ? 1 : 0;
    }
}

bool RoundHudScript::CanvasPoint(const Vec3& world, Vec2& point) const {
    const Canvas* canvas = GetObject().GetComponent<Canvas>();
    const Camera* camera = Camera::Main(GetEngine());
    if (!canvas || !camera || canvas->Scale() <= 0)
        return false;
    const Vec2 screen = canvas->ScreenSize();
    const Vec3 pixel = camera->WorldToScreenPoint(world, screen);
    if (pixel.z <= 0)
        return false;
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
        if (!text || !rect || p._age >= _popupSeconds || !CanvasPoint(p._world, at)) {
            p._live = false;
            if (text)
                text->GetObject().SetActive(false);
            continue;
        }
        // It follows the body as the camera moves, rising and fading over its second.
        const float t = _popupSeconds > 0 ? p._age / _popupSeconds : 1;
        rect->_anchoredPosition = at + Vec2(0, _popupRise * t);
        text->SetAlpha(std::min(1.0f, (1 - t) * 2.5f));
    }
}

nlohmann::json RoundHudScript::Report() const {
    auto shown = [](const Handle<Text>& h) {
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
