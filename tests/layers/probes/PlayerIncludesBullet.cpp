// Game code that reaches for Bullet: the build must refuse it.
#include <btBulletDynamicsCommon.h>

#include "player/PlayerControllerScript.h"

int ProbeBullet() {
    return int(sizeof(btVector3));
}
