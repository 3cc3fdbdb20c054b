// The money and spares pop-ups, the money display's refusal flash, the fading of the garage's
// and the armoury's panels, and the callbacks that end a flip back or a fade-out.
#include "localization/NumberFormat.h"
#include "menu/MenuManagerScript.h"

namespace hh {

namespace {
const Color kRed{1, 0, 0, 1};
}

void MenuManagerScript::PlayPopup(PopupForm form, int64_t amount) {
    Text* text = (form == PopupForm::Spares ? _sparesPopup : _moneyPopup).Get();
    Object* popup = text ? &text->GetObject() : nullptr;
    RectTransform* rect = popup ? popup->GetComponent<RectTransform>() : nullptr;
    if (!text || !rect)
        return;
    TweenService& tweens = GetEngine().Tweens();
    const bool spares = form == PopupForm::Spares;
    // Spares pop-ups come in quick succession (several upgrades): each starts afresh.
    if (spares)
        tweens.Kill(*popup, false);
    rect->_anchoredPosition = {0, 0};
    TweenRef slide = UiTweens::AnchorPositionY(*rect, -200, 1);
    if (spares)
        slide.SetId(popup->RegistryId());
    if (form != PopupForm::Research)
        text->SetColor(kRed);
    text->SetText(spares ? std::to_string(-amount) : FormatN0(-amount));
    text->SetAlpha(1);
    TweenRef fade = UiTweens::Fade(*text, 0, 1);
    if (spares)
        fade.SetId(popup->RegistryId());
}

void MenuManagerScript::FlashMoneyRefused() {
    PlayClip(kClipRefusal);
    Text* text = _moneyDisplay.Get();
    if (!text)
        return;
    Object* display = &text->GetObject();
    // A flash still running ends on its own colour first, so flashes never drift to red.
    GetEngine().Tweens().Kill(*display, true);
    Color red = kRed;
    red.a = text->Alpha();
    UiTweens::Colour(*text, red, 0.5f).SetLoops(2, LoopType::Yoyo).SetId(display->RegistryId());
}

void MenuManagerScript::FadeInPanel(Object& panel) {
    panel.SetActive(true);
    std::vector<Graphic*> graphics;
    panel.GetComponentsInChildren(graphics);
    for (Graphic* graphic : graphics)
        UiTweens::Fade(*graphic, 1, 1);
}

void MenuManagerScript::FadeOutPanel(Object& panel, std::function<void()> onFaded) {
    std::vector<Graphic*> graphics;
    panel.GetComponentsInChildren(graphics);
    Text* last = nullptr;
    for (Graphic* graphic : graphics)
        if (auto* text = dynamic_cast<Text*>(graphic))
            last = text;
    for (Graphic* graphic : graphics) {
        TweenRef fade = UiTweens::Fade(*graphic, 0, 2);
        if (graphic == last)
            fade.OnComplete(onFaded);
    }
    // A panel without a text would never call back, and taps would stay locked for good.
    if (!last && onFaded)
        onFaded();
}

// Taps wait for the panel's fade-out; set first, since a panel without texts calls back at once.
void MenuManagerScript::BeginLeavingToSelector(VirtualCamera* camera) {
    _isAllowToClick = false;
    _currentMenu = Menus::Selector;
    PlayClip(kClipButton);
    if (Object* buyWindow = _buyWindow.Get())
        buyWindow->SetActive(false);
    SetCameraPriority(camera, 0);
}

void MenuManagerScript::FinishLeavingToSelector(TextLabel3D* boardEntry, Object* panel,
                                                void (MenuManagerScript::*deactivate)()) {
    if (boardEntry)
        boardEntry->SetFontStyle(uint8_t(boardEntry->FontStyleBits() & ~kFontStrikethrough));
    if (Object* faded = panel)
        FadeOutPanel(*faded, [this, deactivate] { (this->*deactivate)(); });
    else
        (this->*deactivate)();
}

void MenuManagerScript::UncheckFontStyle(Collider& collider) {
    if (auto* label = collider.GetObject().GetComponent<TextLabel3D>())
        label->SetFontStyle(uint8_t(label->FontStyleBits() & ~kFontStrikethrough));
}

void MenuManagerScript::DeactivateMapSelector() {
    if (Object* board = _board3.Get())
        board->SetActive(false);
    _isAllowToClick = true;
}

void MenuManagerScript::DeactivateVehicleMenu() {
    if (Object* panel = _vehicleMenu.Get())
        panel->SetActive(false);
    if (Object* section = _carSection.Get())
        section->SetActive(false);
    _isAllowToClick = true;
}

void MenuManagerScript::DeactivateWeaponMenu() {
    if (Object* panel = _weaponMenu.Get())
        panel->SetActive(false);
    if (Object* section = _weaponSection.Get())
        section->SetActive(false);
    _isAllowToClick = true;
}

}  // namespace hh
