#pragma once

#include <optional>

#include "platform/ads/AdProvider.h"

namespace hh {

// An advert service that answers at once with one result, or is never ready: the behaviours
// of a real network (no fill, a broken load, a viewer who skips, a viewer who watches) on
// demand, so tests, outside checks and the bot can reach every path of the death panel.
class FixedAnswerAdProvider : public AdProvider {
public:
    // No answer: never ready.
    explicit FixedAnswerAdProvider(std::optional<AdResult> answer) : _answer(answer) {}

    std::string_view Name() const override;
    bool IsReady(std::string_view placement) const override { return _answer.has_value(); }
    void Show(std::string_view placement, World& world) override { _showing = true; }
    std::optional<AdResult> Update(World& world, float realSeconds) override;
    void Abandon() override { _showing = false; }

private:
    std::optional<AdResult> _answer;
    bool _showing = false;
};

}  // namespace hh
