// The garage: browsing, buying, choosing and upgrading the vehicles, and the page parts the
// armoury shares with it (level bars, upgrade buttons, the buy-or-select button, the stand).
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "menu/MenuManagerScript.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
constexpr int kBars = 5;
const Color kLit{1, 1, 1, 1};
const Color kUnlit{0.4f, 0.4f, 0.4f, 1};
const Color kLabelEnabled{1, 1, 1, 1};
const Color kLabelDisabled{0, 0, 0, 1};
// The buy-or-select button's faces: a button to press, one that cannot be pressed yet (too
// little money), and a plain badge for a state ("Selected", "In Arsenal").
const Color kButtonFace{0.25f, 0.62f, 0.29f, 1};
const Color kButtonLocked{0.36f, 0.36f, 0.36f, 1};
const Color kStateBadge{0.93f, 0.87f, 0.72f, 1};
const Color kStatLit{0.95f, 0.62f, 0.18f, 1};

int32_t RatingOf(const std::vector<int32_t>& ratings, int32_t id) {
    return id >= 0 && size_t(id) < ratings.size() ? ratings[size_t(id)] : 0;
}

// Sets the colour but keeps the alpha, so a panel that is fading in or out keeps fading.
void Recolour(Graphic& graphic, Color colour) {
    colour.a = graphic.Alpha();
    graphic.SetColor(colour);
}

// Steps one page and wraps at both ends: with 4 vehicles, page 3 plus 1 gives 4 and returns 0,
// while page 0 minus 1 gives -1 and returns 3. The count must not be 0, or a step back would
// return -1; SwitchVehiclePages checks for an empty list first.
int32_t WrapPage(int32_t page, int step, size_t count) {
    page += step;
    if (page >= int32_t(count))
        return 0;
    if (page < 0)
        return int32_t(count) - 1;
    return page;
}
}  // namespace

// --- Shared page parts --------------------------------------------------------------------

void MenuManagerScript::PaintBars(Object* frame, std::string_view levelKey) {
    if (!frame)
        return;
    const int32_t level = ProgressKeys::ReadLevel(Progress(), levelKey);
    for (int i = 0; i < kBars && size_t(i) < frame->ChildCount(); ++i)
        if (auto* bar = frame->Child(size_t(i))->GetComponent<Image>())
            Recolour(*bar, i < level ? kLit : kUnlit);
}

void MenuManagerScript::ApplyUpgradeRule(Object* frame, std::string_view levelKey) {
    Button* upgrade = frame ? frame->GetComponentInChildren<Button>(true) : nullptr;
    if (!upgrade)
        return;
    ProgressStore& store = Progress();
    const int32_t level = ProgressKeys::ReadLevel(store, levelKey);
    upgrade->SetInteractable(ProgressKeys::CanUpgrade(level, store.Read(ProgressKeys::kSpares)));
    // The "+" says what the next level costs in spares, or that there is none.
    if (Object* cost = upgrade->GetObject().Find("Cost"))
        if (Text* text = cost->GetComponent<Text>())
            text->SetText(level < ProgressKeys::kMaxLevel
                              ? std::to_string(ProgressKeys::UpgradeCost(level))
                              : LocalizationManager::Localize("Max"));
    if (Object* icon = upgrade->GetObject().Find("Spares Icon"))
        icon->SetActive(level < ProgressKeys::kMaxLevel);
}

void MenuManagerScript::ShowStats(Object* stats, bool show, int32_t first, int32_t second) {
    if (!stats)
        return;
    stats->SetActive(show);
    if (!show)
        return;
    // The panel faded in while the block was hidden: it comes in now, as the panel is.
    if (const Image* bottom = stats->Parent() ? stats->Parent()->GetComponent<Image>() : nullptr) {
        std::vector<Graphic*> graphics;
        stats->GetComponentsInChildren(graphics, true);
        for (Graphic* graphic : graphics) {
            GetEngine().Tweens().Kill(*graphic);
            UiTweens::Fade(*graphic, bottom->Alpha() > 0.5f ? 1.0f : bottom->Alpha(), 0.25f);
        }
    }
    const int32_t ratings[] = {first, second};
    for (int row = 0; row < 2; ++row) {
        Object* bars = stats->Find(row == 0 ? "Row 1/Bars" : "Row 2/Bars");
        if (Object* line = stats->Find(row == 0 ? "Row 1" : "Row 2"))
            line->SetActive(ratings[row] > 0);
        if (!bars)
            continue;
        for (int i = 0; i < kBars && size_t(i) < bars->ChildCount(); ++i)
            if (auto* bar = bars->Child(size_t(i))->GetComponent<Image>())
                Recolour(*bar, i < ratings[row] ? kStatLit : kUnlit);
    }
}

void MenuManagerScript::SetBuyButton(Object* button, bool enabled, const char* labelKey) {
    if (!button)
        return;
    if (auto* control = button->GetComponent<Button>())
        control->SetInteractable(enabled);
    const bool isState = !enabled && std::string_view(labelKey) != "Buy";
    if (auto* face = button->GetComponent<Image>())
        Recolour(*face, enabled ? kButtonFace : (isState ? kStateBadge : kButtonLocked));
    if (Text* label = button->GetComponentInChildren<Text>(true)) {
        Recolour(*label, enabled ? kLabelEnabled : kLabelDisabled);
        label->SetText(LocalizationManager::Localize(labelKey));
    }
}

void MenuManagerScript::ShowOnStand(Object* stand, const Handle<Object>& model) {
    if (!stand)
        return;
    // Every earlier model goes at once, so two page switches in one frame never leave two.
    // Gathered first: outside the frame's hooks a destroy frees the child there and then.
    std::vector<Object*> earlier;
    for (const auto& child : stand->Children())
        if (!child->IsDestroyed())
            earlier.push_back(child.get());
    for (Object* child : earlier)
        GetWorld().DestroyImmediate(child);
    // An empty handle leaves the stand bare, which the armoury uses to clear the old weapon before
    // it resets the holder.
    if (const Object* source = model.Get())
        GetWorld().Instantiate(*source, stand);
}

// --- The garage ---------------------------------------------------------------------------

void MenuManagerScript::CheckVehiclePage(int vehicleID) {
    if (_vehicleTemplates.empty())
        return;
    // A stored id that the lists no longer hold shows the first vehicle rather than crash.
    if (vehicleID < 0 || size_t(vehicleID) >= _vehicleTemplates.size())
        vehicleID = 0;
    _currentVehiclePage = vehicleID;
    ShowOnStand(_carStand.Get(), _vehicleTemplates[size_t(vehicleID)]);
    if (size_t(vehicleID) < _vehiclesName.size())
        SetTextIn(_carName.Get(), _vehiclesName[size_t(vehicleID)]);
    Object* speed = _carSpeed.Get();
    Object* fuel = _carFuel.Get();
    const std::string speedKey = ProgressKeys::CarSpeed(vehicleID);
    const std::string fuelKey = ProgressKeys::CarFuel(vehicleID);
    PaintBars(speed, speedKey);
    PaintBars(fuel, fuelKey);
    ProgressStore& store = Progress();
    Object* buyWindow = _buyWindow.Get();
    const bool owned = ProgressKeys::ReadFlag(store, ProgressKeys::CarPurchased(vehicleID));
    if (owned) {
        if (buyWindow)
            buyWindow->SetActive(false);
        if (vehicleID ==
            ProgressKeys::ReadId(store, ProgressKeys::kUsedCarID, _vehicleTemplates.size()))
            SetBuyButton(_carBuy.Get(), false, "Selected");
        else
            SetBuyButton(_carBuy.Get(), true, "Select");
    } else {
        const int32_t price =
            size_t(vehicleID) < _vehiclesPrice.size() ? _vehiclesPrice[size_t(vehicleID)] : 0;
        SetTextIn(_buyPrice.Get(), FormatN0(price));
        SetBuyButton(_carBuy.Get(), store.Read(ProgressKeys::kMoney) >= price, "Buy");
        if (buyWindow)
            buyWindow->SetActive(true);
    }
    for (Object* frame : {speed, fuel})
        if (frame)
            frame->SetActive(owned);
    // What the vehicle is like before it is bought: its speed and its tank, out of five.
    ShowStats(_carStats.Get(), !owned, RatingOf(_vehiclesSpeedRating, vehicleID),
              RatingOf(_vehiclesFuelRating, vehicleID));
    if (owned) {
        ApplyUpgradeRule(speed, speedKey);
        ApplyUpgradeRule(fuel, fuelKey);
    }
}

void MenuManagerScript::SwitchVehiclePages(bool isNextPage) {
    if (_currentMenu != Menus::Vehicles || _vehicleTemplates.empty())
        return;
    PlayClip(kClipButton);
    CheckVehiclePage(WrapPage(_currentVehiclePage, isNextPage ? 1 : -1, _vehicleTemplates.size()));
}

void MenuManagerScript::BuySelectVehicle() {
    const int32_t v = _currentVehiclePage;
    if (_currentMenu != Menus::Vehicles || v < 0 || size_t(v) >= _vehicleTemplates.size())
        return;
    ProgressStore& store = Progress();
    const std::string flag = ProgressKeys::CarPurchased(v);
    const int32_t price = size_t(v) < _vehiclesPrice.size() ? _vehiclesPrice[size_t(v)] : 0;
    PlayClip(kClipVehicle);
    {
        // The purchase and the choice land together.
        ProgressStore::Batch batch(store);
        if (!ProgressKeys::ReadFlag(store, flag)) {
            // The button's promise is checked again: a stale page or a second press in the
            // same frame must not buy what the money does not cover.
            if (!ProgressKeys::Purchase(store, flag, price)) {
                PlayClip(kClipRefusal);
                CheckVehiclePage(v);
                return;
            }
            PlayClip(kClipSpend);
            RefreshMoneyDisplay();
            PlayPopup(PopupForm::Buy, price);
            if (Object* buyWindow = _buyWindow.Get())
                buyWindow->SetActive(false);
            PaintBars(_carSpeed.Get(), ProgressKeys::CarSpeed(v));
            PaintBars(_carFuel.Get(), ProgressKeys::CarFuel(v));
            ShowStats(_carStats.Get(), false, 0, 0);
        }
        store.Write(ProgressKeys::kUsedCarID, v);
    }
    SetBuyButton(_carBuy.Get(), false, "Selected");
    Object* speed = _carSpeed.Get();
    Object* fuel = _carFuel.Get();
    for (Object* frame : {speed, fuel})
        if (frame)
            frame->SetActive(true);
    ApplyUpgradeRule(speed, ProgressKeys::CarSpeed(v));
    ApplyUpgradeRule(fuel, ProgressKeys::CarFuel(v));
}

// Shared by the garage and the armoury: the first frame and key are the ones being raised, the
// second pair is the page's other upgrade.
void MenuManagerScript::StartUpgrade(Object* frame, const std::string& levelKey, Object* otherFrame,
                                     const std::string& otherKey) {
    int32_t newLevel = 0;
    // The cap and the cost are checked again as the level is written.
    if (!ProgressKeys::Upgrade(Progress(), levelKey, newLevel)) {
        PlayClip(kClipRefusal);
    } else {
        PlayClip(kClipButton);
        PlayClip(kClipUpgrade);
        PaintBars(frame, levelKey);
        RefreshSparesDisplay();
        // The pop-up negates the amount it is given, so reaching level 3 shows "-3".
        PlayPopup(PopupForm::Spares, newLevel);
    }
    ApplyUpgradeRule(frame, levelKey);
    // Both upgrades draw on the same spares, so paying for one can put the other out of reach.
    // This runs after a refusal too, bringing stale buttons back in line with the store.
    ApplyUpgradeRule(otherFrame, otherKey);
}

void MenuManagerScript::UpgradeVehicle(bool isSpeed) {
    const int32_t v = _currentVehiclePage;
    if (_currentMenu != Menus::Vehicles ||
        !ProgressKeys::ReadFlag(Progress(), ProgressKeys::CarPurchased(v)))
        return;
    const std::string speedKey = ProgressKeys::CarSpeed(v);
    const std::string fuelKey = ProgressKeys::CarFuel(v);
    if (isSpeed)
        StartUpgrade(_carSpeed.Get(), speedKey, _carFuel.Get(), fuelKey);
    else
        StartUpgrade(_carFuel.Get(), fuelKey, _carSpeed.Get(), speedKey);
}

void MenuManagerScript::ExitVehicleSelectorMenu() {
    if (_currentMenu != Menus::Vehicles)
        return;
    BeginLeavingToSelector(_garageCamera.Get());
    FinishLeavingToSelector(_vehiclesEntry.Get(), _vehicleMenu.Get(),
                            &MenuManagerScript::DeactivateVehicleMenu);
}

}  // namespace hh
