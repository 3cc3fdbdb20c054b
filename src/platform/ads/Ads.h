#pragma once

// Rewarded adverts for game code: the service, its result, and the providers behind it (the
// built-in house advert and the fixed answers that `--ads` chooses).
#include "platform/ads/AdProvider.h"
#include "platform/ads/AdsService.h"
#include "platform/ads/FixedAnswerAdProvider.h"
#include "platform/ads/HouseAdvertProvider.h"
