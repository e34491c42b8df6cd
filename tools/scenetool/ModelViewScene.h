// The model view scene of the scene tool: what a menu's model control shows, small enough to
// check by colour.
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <vector>

// Two unlit boxes, "TW1" red on the +y side and "TW2" blue on the -y side, a camera below
// "Camera01" and its "Camera01.Target" node. The top-level objects are the root and the
// camera, as the game's scene files list their cameras.
void BuildModelViewScene(std::vector<NiPointer<NiObject>>& kObjects);
