/*
 * Gives the preset result at the first Update after Show, then nothing until Show is called again.
 */
#include "platform/ads/FixedAnswerAdProvider.h"

namespace hh {

std::string_view FixedAnswerAdProvider::Name() const {
    return _answer ? AdResultName(*_answer) : "none";
}

std::optional<AdResult> FixedAnswerAdProvider::Update(World& world, float realSeconds) {
    if (!_showing)
        return std::nullopt;
    _showing = false;
    return _answer;
}

}  // namespace hh
