// The path functions live in libs/foundation/paths/QNVPath.h; this name stays for the
// launcher, the update library and the forms until their includes move there.
#pragma once

#include "libs/foundation/paths/QNVPath.h"
