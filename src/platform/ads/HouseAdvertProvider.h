#pragma once

#include <string>

#include "platform/ads/AdProvider.h"
#include "platform/core/Handle.h"

namespace hh {

class Button;
class Image;
class Object;
class Text;

// The advert a game shows when it has no advert network: a full-screen card of its own (the
// game fills in what it promotes) with a countdown. Watching the countdown to the end is a
// finished advert; the close button (or Escape) before that is a skipped one. The card is a
// canvas of its own above every other, so it takes every tap while it shows.
class HouseAdvertProvider : public AdProvider {
public:
    static constexpr float kDefaultSeconds = 5;

    explicit HouseAdvertProvider(float seconds = kDefaultSeconds) : _seconds(seconds) {}

    // What the next card shows: a headline and a line or two under it ("\n" breaks a line).
    void SetCard(std::string title, std::string body);

    std::string_view Name() const override { return "house"; }
    bool IsReady(std::string_view placement) const override { return true; }
    void Show(std::string_view placement, World& world) override;
    std::optional<AdResult> Update(World& world, float realSeconds) override;
    void Abandon() override;

    // The card while it shows, for tests and the bot's eyes.
    Object* Card() const { return _card.Get(); }
    float SecondsLeft() const { return _left; }

private:
    Object* BuildCard(World& world);
    void Close(World& world);

    float _seconds;
    float _left = 0;
    bool _showing = false;
    bool _closePressed = false;
    int _shownSeconds = -1;
    std::string _title = "THE GARAGE IS OPEN";
    std::string _body = "Faster wheels, bigger tanks.\nSpend your spares on an upgrade!";
    Handle<Object> _card;
    Handle<Text> _countdown;
    Handle<Image> _progress;
};

}  // namespace hh
