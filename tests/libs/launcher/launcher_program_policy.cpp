// The launcher's tests run with the launcher's policy, as Kickvale.exe does: every empty
// string has a representation of its own.
#include "libs/foundation/system/QNVProgramPolicy.h"

namespace
{
const bool sLauncherPolicy = (QNVSetProgram(QNVProgram::Launcher), true);
}
