// The runner's tests run with the runner's policy, as Kickvale.prg does: a bad index of a
// string or list stops the program.
#include "libs/foundation/system/QNVProgramPolicy.h"

namespace
{
const bool sRunnerPolicy = (QNVSetProgram(QNVProgram::Runner), true);
}
