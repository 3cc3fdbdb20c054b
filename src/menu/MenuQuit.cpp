// Leaving the game from the title board, as a desktop game is left: a Quit entry and Escape
// (B on a pad) ask first. The question's buttons answer Return and Escape as well as taps.
#include "menu/MenuManagerScript.h"

namespace hh {

bool MenuManagerScript::QuitAllowed() const {
    const InputSystem* input = GetEngine().Server<InputSystem>();
    return _currentMenu == Menus::Main && !(input && !input->QuitsFromInside());
}

bool MenuManagerScript::QuitOffered() const {
    const InputSystem* input = GetEngine().Server<InputSystem>();
    return QuitAllowed() && !(input && input->TouchScreen());
}

bool MenuManagerScript::QuitAsked() const {
    const Object* window = _quitWindow.Get();
    return window && window->ActiveSelf();
}

void MenuManagerScript::ShowQuitEntry() {
    Object* entry = _quitEntry.Get();
    const bool shown = QuitOffered() && !QuitAsked();
    if (entry && entry->ActiveSelf() != shown)
        entry->SetActive(shown);
}

void MenuManagerScript::AskToQuit() {
    Object* window = _quitWindow.Get();
    if (!window || !QuitAllowed() || QuitAsked())
        return;
    PlayClip(kClipButton);
    window->SetActive(true);
    ShowQuitEntry();
}

void MenuManagerScript::AnswerQuit(bool quit) {
    Object* window = _quitWindow.Get();
    if (!window || !QuitAsked())
        return;
    PlayClip(kClipButton);
    if (quit) {
        // The question stays up for the last frame: the run ends behind it.
        GetEngine().RequestQuit();
        return;
    }
    window->SetActive(false);
    ShowQuitEntry();
}

}  // namespace hh
