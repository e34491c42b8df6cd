#include "libs/engine/core/math/NiColor.h"

