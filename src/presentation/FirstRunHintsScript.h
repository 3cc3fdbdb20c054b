#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class ProgressStore;

// Light hints for a player's first games, each shown until it has been done once: a ghost
// thumb on the walking stick ("move"), one on the aiming stick ("aim and attack"), and "DRIVE"
// by the drive button while the player stands beside the vehicle. What has been done is kept
// in the progress store, so a returning player sees none of them.
class FirstRunHintsScript : public Component {
public:
    FirstRunHintsScript();
    ~FirstRunHintsScript() override;
    static void DeclareFields(FieldTable<FirstRunHintsScript>& table);

    Handle<Joystick> _moveStick;
    Handle<Joystick> _aimStick;
    Handle<Object> _driveButton;      // shown while the player can get in or out
    Handle<Object> _drivingControls;  // shown while the player drives
    Handle<Object> _moveHint;
    Handle<Object> _aimHint;
    Handle<Object> _driveHint;

    // Seconds a stick must be pushed before its hint counts as done.
    static constexpr float kPushSeconds = 0.6f;

    int32_t DoneHints() const { return _done; }

protected:
    void Start() override;
    void Update() override;

private:
    ProgressStore& Progress();
    void Show(Object* hint, bool show, bool animate);
    void CheckStick(const Joystick* stick, float& pushed, int32_t bit);
    void MarkDone(int32_t bit);

    std::unique_ptr<ProgressStore> _ownStore;
    int32_t _done = 0;
    float _movePushed = 0;
    float _aimPushed = 0;
    bool _driveShown = false;
};

}  // namespace hh
