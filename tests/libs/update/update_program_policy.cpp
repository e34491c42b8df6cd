// The shared update code is tested with the runner's policy, the stricter of its two
// programs: a bad index of a string or list stops the test program.
#include "libs/foundation/system/QNVProgramPolicy.h"

namespace
{
const bool sRunnerPolicy = (QNVSetProgram(QNVProgram::Runner), true);
}
