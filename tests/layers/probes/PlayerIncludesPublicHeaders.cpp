// The same game file with only public headers builds, so the probes above fail for the
// engine header alone.
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "player/PlayerControllerScript.h"

int ProbePublic() {
    return int(sizeof(hh::RaycastHit));
}
