// The shirt scene of the scene tool: the club profile's model view of the club's kit.
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <vector>

// A flat shirt "Shirt" facing the camera "Camera01", its corners mapped onto the shirt part
// of a kit picture (data/figures/shirts.txt: collar and hem bands, the front between them),
// drawn unlit so the picture shows in its own colours. The club profile gives the mesh the
// picture of the chosen kit. The top-level objects are the root and the camera.
void BuildShirtScene(std::vector<NiPointer<NiObject>>& kObjects);
