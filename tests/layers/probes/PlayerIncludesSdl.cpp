// Game code that reaches for SDL: the build must refuse it.
#include <SDL.h>

#include "player/PlayerControllerScript.h"

int ProbeSdl() {
    return int(SDL_GetTicks());
}
