// The club complex scene of the scene tool: the grounds the menus draw behind their screens.
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <vector>

// A pitch and unlit boxes for every part the menus show by the club's capacities: the players'
// houses "SH1".."SH4", the doctors "F1".."F3", the four stands "TW", "TO", "TN", "TZ" 1..4
// (level 0 and three extensions), the coaches "CK1".."CK3", the fan shops "COMA1".."COMA3",
// food and drinks "COMB1".."COMB3", the trainers "TV1".."TV3"; the centre "CVDW" the camera
// circles, the label "SHLABEL" and the light sphere "LSPHERE"; a camera below "Camera01". The
// top-level objects are the root and the camera.
void BuildComplexScene(std::vector<NiPointer<NiObject>>& kObjects);
