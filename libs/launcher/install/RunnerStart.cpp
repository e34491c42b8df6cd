// The platform half of the hand-off: starting the runner (the arguments are built
// without the platform, in RunnerHandOff.cpp).
#include "libs/launcher/RunnerHandOff.h"

#include "libs/update/UpdateProgram.h"

bool StartRunner(const QNVString& aFolder, const QNVString& aArguments, int& aError)
{
    return UpdateStartProgram(aFolder + kRunnerProgramName, aArguments, aError);
}
