// The scenes our tool makes in code: each has a name on the command line.
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <vector>

class NiNode;

// The named scene, newly built (count 0), or none for an unknown name.
NiNode* BuildScene(const char* pcName);
// The top-level objects of the named scene (a node scene gives its root); false for an unknown
// name. Besides the node scenes it knows "keys", the key data objects, and "model_view" and
// "complex", each a root and its camera.
bool BuildSceneObjects(const char* pcName, std::vector<NiPointer<NiObject>>& kObjects);
// The names BuildSceneObjects knows, for the help text.
const char* SceneNames();
