// The board scene of the scene tool: one flat square in a single colour, for checks that look
// for a scene's colour on screen.
#pragma once

#include "libs/engine/core/math/NiColor.h"

class NiNode;

// The board's colour, drawn unlit as it is.
constexpr NiColorA kBoardColor(0.0f, 0.75f, 1.0f, 1.0f);

// Root "board" holds the tri shape "board_face": a 2 x 2 square in the y-z plane about the
// origin (facing the x axis), vertex colours kBoardColor taken as emitted light, both faces
// drawn.
NiNode* BuildBoardScene();
