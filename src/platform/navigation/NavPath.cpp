/*
 * Measures and resets a path; with fewer than two corners there is no leg and the length is 0.
 */
#include "platform/navigation/NavPath.h"

namespace hh {

float NavPath::Length() const {
    float length = 0;
    for (int i = 1; i < _count; ++i)
        length += glm::distance(_corners[i - 1], _corners[i]);
    return length;
}

void NavPath::Clear() {
    _count = 0;
    _status = NavPathStatus::Failed;
}

}  // namespace hh
