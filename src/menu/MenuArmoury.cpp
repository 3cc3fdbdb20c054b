// The armoury: browsing, buying, choosing the starting melee weapon and upgrading damage and
// ammunition. It follows the garage step for step, with the weapon rising out of its holder.
#include "localization/NumberFormat.h"
#include "menu/MenuManagerScript.h"
#include "platform/store/Store.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
int32_t RatingOf(const std::vector<int32_t>& ratings, int32_t id) {
    return id >= 0 && size_t(id) < ratings.size() ? ratings[size_t(id)] : 0;
}
// Where the holder sits, sunk into its case, before each weapon rises to kRisenHeight.
const Vec3 kHolderRest{25.45f, 0.5f, 9.3f};
constexpr float kRisenHeight = 2.5f;
}  // namespace

bool MenuManagerScript::IsMelee(int32_t weaponId) const {
    if (weaponId < 0 || size_t(weaponId) >= _weaponsTemplates.size())
        return false;
    const Object* model = _weaponsTemplates[size_t(weaponId)].Get();
    return model && model->CompareTag("Melee");
}

void MenuManagerScript::RiseWeapon() {
    Object* holder = _weaponHolder.Get();
    if (!holder)
        return;
    TweenService& tweens = GetEngine().Tweens();
    tweens.Kill(*holder, false);
    holder->GetTransform().SetLocalPosition(kHolderRest);
    holder->GetTransform().SetLocalScale({0, 0, 0});
    const Vec3 risen{kHolderRest.x, kRisenHeight, kHolderRest.z};
    tweens.MoveLocal(*holder, risen, 0.5f).SetId(holder->RegistryId());
    tweens.Scale(*holder, {1, 1, 1}, 0.8f).SetId(holder->RegistryId());
}

void MenuManagerScript::ShowWeaponFrames(bool melee, int32_t weaponId) {
    Object* damage = _weaponDamage.Get();
    Object* ammo = _weaponAmmo.Get();
    if (damage)
        damage->SetActive(true);
    // Melee weapons have no ammunition to raise.
    if (ammo)
        ammo->SetActive(!melee);
    ApplyUpgradeRule(damage, ProgressKeys::WeaponDamage(weaponId));
    ApplyUpgradeRule(ammo, ProgressKeys::WeaponAmmo(weaponId));
}

void MenuManagerScript::CheckWeaponPage(int weaponID) {
    if (_weaponsTemplates.empty())
        return;
    if (weaponID < 0 || size_t(weaponID) >= _weaponsTemplates.size())
        weaponID = 0;
    _currentWeaponPage = weaponID;
    Object* holder = _weaponHolder.Get();
    // The old model goes before the holder is reset, so it never flashes at the new place.
    ShowOnStand(holder, {});
    RiseWeapon();
    ShowOnStand(holder, _weaponsTemplates[size_t(weaponID)]);
    if (const Object* model = _weaponsTemplates[size_t(weaponID)].Get())
        SetTextIn(_weaponName.Get(), model->Name());
    PaintBars(_weaponDamage.Get(), ProgressKeys::WeaponDamage(weaponID));
    PaintBars(_weaponAmmo.Get(), ProgressKeys::WeaponAmmo(weaponID));

    ProgressStore& store = Progress();
    Object* buyWindow = _buyWindow.Get();
    const bool melee = IsMelee(weaponID);
    if (ProgressKeys::ReadFlag(store, ProgressKeys::WeaponPurchased(weaponID))) {
        if (buyWindow)
            buyWindow->SetActive(false);
        if (weaponID ==
            ProgressKeys::ReadId(store, ProgressKeys::kUsedWeaponID, _weaponsTemplates.size()))
            SetBuyButton(_weaponBuy.Get(), false, "StarterWeapon");
        else if (melee)
            SetBuyButton(_weaponBuy.Get(), true, "StarterWeapon");
        else
            SetBuyButton(_weaponBuy.Get(), false, "InArsenal");
        ShowWeaponFrames(melee, weaponID);
        ShowStats(_weaponStats.Get(), false, 0, 0);
        return;
    }
    const int32_t price =
        size_t(weaponID) < _weaponsPrice.size() ? _weaponsPrice[size_t(weaponID)] : 0;
    SetTextIn(_buyPrice.Get(), FormatN0(price));
    SetBuyButton(_weaponBuy.Get(), store.Read(ProgressKeys::kMoney) >= price, "Buy");
    for (Object* frame : {_weaponDamage.Get(), _weaponAmmo.Get()})
        if (frame)
            frame->SetActive(false);
    // A melee weapon has no ammunition, so its second line stays away.
    ShowStats(_weaponStats.Get(), true, RatingOf(_weaponsDamageRating, weaponID),
              IsMelee(weaponID) ? 0 : RatingOf(_weaponsAmmoRating, weaponID));
    if (buyWindow)
        buyWindow->SetActive(true);
}

void MenuManagerScript::SwitchWeaponPages(bool isNextPage) {
    if (_currentMenu != Menus::Weapons || _weaponsTemplates.empty())
        return;
    PlayClip(kClipButton);
    const int32_t count = int32_t(_weaponsTemplates.size());
    int32_t page = _currentWeaponPage + (isNextPage ? 1 : -1);
    if (page >= count)
        page = 0;
    if (page < 0)
        page = count - 1;
    CheckWeaponPage(page);
}

void MenuManagerScript::BuySelectWeapon() {
    const int32_t w = _currentWeaponPage;
    if (_currentMenu != Menus::Weapons || w < 0 || size_t(w) >= _weaponsTemplates.size())
        return;
    PlayClip(kClipSpend);
    PlayClip(kClipWeapon);
    ProgressStore& store = Progress();
    const std::string flag = ProgressKeys::WeaponPurchased(w);
    const int32_t price = size_t(w) < _weaponsPrice.size() ? _weaponsPrice[size_t(w)] : 0;
    const bool melee = IsMelee(w);
    {
        ProgressStore::Batch batch(store);
        if (!ProgressKeys::ReadFlag(store, flag)) {
            if (!ProgressKeys::Purchase(store, flag, price)) {
                CheckWeaponPage(w);  // the page shows what the store really allows
                return;
            }
            RefreshMoneyDisplay();
            PlayPopup(PopupForm::Buy, price);
            if (Object* buyWindow = _buyWindow.Get())
                buyWindow->SetActive(false);
            PaintBars(_weaponDamage.Get(), ProgressKeys::WeaponDamage(w));
            PaintBars(_weaponAmmo.Get(), ProgressKeys::WeaponAmmo(w));
        }
        // Only a melee weapon can start a game; an owned firearm simply joins the arsenal.
        if (melee)
            store.Write(ProgressKeys::kUsedWeaponID, w);
    }
    SetBuyButton(_weaponBuy.Get(), false, melee ? "StarterWeapon" : "InArsenal");
    ShowWeaponFrames(melee, w);
    ShowStats(_weaponStats.Get(), false, 0, 0);
}

void MenuManagerScript::UpgradeWeapon(bool isDamage) {
    const int32_t w = _currentWeaponPage;
    if (_currentMenu != Menus::Weapons ||
        !ProgressKeys::ReadFlag(Progress(), ProgressKeys::WeaponPurchased(w)))
        return;
    // A melee weapon's ammunition frame is never shown; a stale press cannot raise it either.
    if (!isDamage && IsMelee(w))
        return;
    const std::string damageKey = ProgressKeys::WeaponDamage(w);
    const std::string ammoKey = ProgressKeys::WeaponAmmo(w);
    if (isDamage)
        StartUpgrade(_weaponDamage.Get(), damageKey, _weaponAmmo.Get(), ammoKey);
    else
        StartUpgrade(_weaponAmmo.Get(), ammoKey, _weaponDamage.Get(), damageKey);
}

void MenuManagerScript::ExitWeaponSelectorMenu() {
    if (_currentMenu != Menus::Weapons)
        return;
    BeginLeavingToSelector(_armouryCamera.Get());
    TweenService& tweens = GetEngine().Tweens();
    Object* cap = _ammoCap.Get();
    if (cap) {
        tweens.Kill(*cap, true);
        tweens.Turn(*cap, {1, 0, 0}, 170, 2);
    }
    if (Object* holder = _weaponHolder.Get()) {
        // A rise still running would undo the sinking.
        tweens.Kill(*holder, false);
        const Vec3 at = holder->GetTransform().LocalPosition();
        tweens.MoveLocal(*holder, {at.x, kHolderRest.y, at.z}, 0.5f).SetId(holder->RegistryId());
        // Carried by the cap, so reopening at once snaps the shrinking to its end too.
        TweenRef shrink = tweens.Scale(*holder, {0, 0, 0}, 0.3f);
        if (cap)
            shrink.SetId(cap->RegistryId());
    }
    FinishLeavingToSelector(_weaponsEntry.Get(), _weaponMenu.Get(),
                            &MenuManagerScript::DeactivateWeaponMenu);
}

}  // namespace hh
