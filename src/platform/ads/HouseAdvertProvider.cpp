/*
 * Builds a full-screen advert card out of UI objects and counts it down. Show resets the state and
 * builds the card; each Update then checks for a lost card, a pressed close button and the end of
 * the time, in that order, and otherwise refreshes the bar and the text. The button's listener
 * only sets a flag, so the card is destroyed from Update and not from inside its own button's
 * callback.
 */
#include "platform/ads/HouseAdvertProvider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

namespace {

// The card stays on top only while other canvases use a lower sort order.
constexpr int kAboveEverything = 1000;

// Layout values for a RectTransform. Where the anchors are spread, _size is added to the stretched
// size: -60 makes the title 700 wide in the 760 wide card.
struct Rect {
    Vec2 _anchorMin, _anchorMax, _pivot, _position, _size;
};

Object* AddPanel(World& world, Object* parent, const char* name, const Rect& r) {
    Object* o = world.CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->_anchorMin = r._anchorMin;
    rect->_anchorMax = r._anchorMax;
    rect->_pivot = r._pivot;
    rect->_anchoredPosition = r._position;
    rect->_sizeDelta = r._size;
    return o;
}

Image* AddImage(Object* o, Color color, SpriteShape sprite = SpriteShape::None) {
    auto* image = o->AddComponent<Image>();
    image->_color = color;
    image->_sprite = sprite;
    return image;
}

Text* AddText(Object* o, std::string text, float size, Color color, uint8_t style) {
    auto* label = o->AddComponent<Text>();
    label->_text = std::move(text);
    label->_fontSize = size;
    label->_color = color;
    label->_style = style;
    return label;
}

const Vec2 kCentre{0.5f, 0.5f};
const Color kInk{1.0f, 0.96f, 0.88f, 1};

}  // namespace

// Takes effect at the next Show, since a card on the screen keeps the text it was built with.
void HouseAdvertProvider::SetCard(std::string title, std::string body) {
    _title = std::move(title);
    _body = std::move(body);
}

void HouseAdvertProvider::Show(std::string_view placement, World& world) {
    _left = _seconds;
    _showing = true;
    // Still true after a skipped advert, and would end this one at its first Update.
    _closePressed = false;
    // No countdown value equals -1, so the first Update that goes on fills in the text, which
    // BuildCard leaves empty.
    _shownSeconds = -1;
    _card = Handle<Object>(BuildCard(world));
}

Object* HouseAdvertProvider::BuildCard(World& world) {
    // This root, not the panel named "Card", is what _card refers to. Everything else hangs below
    // it, so Close has one object to destroy.
    Object* root = AddPanel(world, nullptr, "House Advert", {{0, 0}, {1, 1}, kCentre, {}, {}});
    root->AddComponent<Canvas>()->_sortOrder = kAboveEverything;
    // The backdrop swallows taps so nothing under the card can be pressed through it.
    AddImage(AddPanel(world, root, "Backdrop", {{0, 0}, {1, 1}, kCentre, {}, {}}),
             {0.03f, 0.02f, 0.02f, 0.88f});
    Object* card = AddPanel(world, root, "Card", {kCentre, kCentre, kCentre, {}, {760, 430}});
    AddImage(card, {0.86f, 0.42f, 0.16f, 1}, SpriteShape::RoundedRect)->_cornerRadius = 28;
    // The "AD" mark sits in a pill of its own in the corner, as an advert network marks its own.
    Object* tag = AddPanel(world, card, "Tag", {{0, 1}, {0, 1}, {0, 1}, {24, -22}, {64, 34}});
    AddImage(tag, {0.25f, 0.1f, 0.04f, 0.9f}, SpriteShape::RoundedRect)->_cornerRadius = 12;
    AddText(AddPanel(world, tag, "Text", {{0, 0}, {1, 1}, kCentre, {}, {}}), "AD", 20, kInk,
            kFontBold);
    AddText(AddPanel(world, card, "Title", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-60, 70}}),
            _title, 52, kInk, kFontBold);
    AddText(AddPanel(world, card, "Body", {{0, 0.5f}, {1, 0.5f}, kCentre, {0, 10}, {-80, 110}}),
            _body, 28, kInk, kFontNormal);
    Object* bar =
        AddPanel(world, card, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 70}, {-120, 16}});
    AddImage(bar, {0.25f, 0.1f, 0.04f, 0.6f}, SpriteShape::RoundedRect)->_cornerRadius = 8;
    Image* fill = AddImage(AddPanel(world, bar, "Fill", {{0, 0}, {1, 1}, kCentre, {}, {}}), kInk);
    fill->_fillMethod = FillMethod::Horizontal;
    _progress = Handle<Image>(fill);
    _countdown = Handle<Text>(
        AddText(AddPanel(world, card, "Countdown", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 22}, {0, 40}}),
                "", 26, kInk, kFontNormal));
    Object* close =
        AddPanel(world, card, "Close Button", {{1, 1}, {1, 1}, {1, 1}, {-18, -18}, {64, 64}});
    AddImage(close, {0.25f, 0.1f, 0.04f, 0.9f}, SpriteShape::Circle);
    auto* button = close->AddComponent<Button>();
    button->_key = "Escape";
    // The listener captures this provider, which therefore has to outlive the card.
    button->AddListener([this] { _closePressed = true; });
    AddText(AddPanel(world, close, "Text", {{0, 0}, {1, 1}, kCentre, {}, {}}), "X", 30, kInk,
            kFontBold);
    return root;
}

std::optional<AdResult> HouseAdvertProvider::Update(World& world, float realSeconds) {
    if (!_showing)
        return std::nullopt;
    if (!_card) {  // something took the card away: nobody watched it to the end
        _showing = false;
        return AdResult::Skipped;
    }
    // Tested before the time is advanced, so a press in the very frame that would have finished
    // the countdown still counts as skipped.
    if (_closePressed) {
        Close(world);
        return AdResult::Skipped;
    }
    // A long frame cannot take the time below zero: 1.2 s left and a 2 s step give 0, which
    // finishes the advert.
    _left = std::max(0.0f, _left - realSeconds);
    if (_left <= 0) {
        Close(world);
        return AdResult::Finished;
    }
    // The bar empties as time passes: 2 of 5 seconds left gives 0.4.
    if (Image* fill = _progress.Get())
        fill->SetFillAmount(_seconds > 0 ? _left / _seconds : 0);
    // Rounded up, so 0.2 s left still reads 1 and the text never shows 0.
    const int whole = int(std::ceil(_left));
    Text* countdown = _countdown.Get();
    // The text is rebuilt only when the whole second changes, not on each frame.
    if (countdown && whole != _shownSeconds) {
        _shownSeconds = whole;
        countdown->SetText("Reward in " + std::to_string(whole) + " s");
    }
    return std::nullopt;
}

void HouseAdvertProvider::Close(World& world) {
    _showing = false;
    if (Object* card = _card.Get())
        world.Destroy(card);
    _card = {};
}

// The card is not destroyed here, as it goes away with the scene being unloaded.
void HouseAdvertProvider::Abandon() {
    _showing = false;
    _card = {};
}

}  // namespace hh
