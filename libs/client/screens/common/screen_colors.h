// screen_colors: the colours the screens share (red, green, blue, alpha).
#pragma once

#include "libs/engine/core/math/NiColor.h"

const NiColorA SCREEN_WHITE(1.0f, 0.996f, 0.996f, 1.0f);
const NiColorA SCREEN_ERROR_RED(0.82f, 0.1f, 0.2f, 1.0f);
const NiColorA SCREEN_SUCCESS_GREEN(0.1f, 0.54f, 0.16f, 1.0f);
const NiColorA SCREEN_WAITING_YELLOW(1.0f, 0.992f, 0.467f, 1.0f);
// The menu style's mist (A9B8C9), its secondary text: a state that only informs, readable on
// the navy rows and on the amber selection marker of a list alike.
const NiColorA SCREEN_MIST(0.663f, 0.722f, 0.788f, 1.0f);
// The alpha of a list row's controls: the selected row and the others.
const float SCREEN_ROW_SELECTED_ALPHA = 1.0f;
const float SCREEN_ROW_ALPHA = 0.8f;
