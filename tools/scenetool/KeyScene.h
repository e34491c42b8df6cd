// The "keys" scene: every key data class with keys of every key type it can hold (float,
// point and colour data, texture-coordinate data, visibility data and morph data), as
// top-level objects.
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <vector>

// Appends the objects (new, each held by its pointer). Needs the animation library started.
void BuildKeyScene(std::vector<NiPointer<NiObject>>& kObjects);
