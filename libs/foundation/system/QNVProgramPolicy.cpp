/*
 * Stores the chosen program and a flag derived from it, so that an index check loads a single
 * bool. Until QNVSetProgram is called, the game client's behaviour applies.
 */
#include "libs/foundation/system/QNVProgramPolicy.h"

namespace
{
std::atomic<QNVProgram> sProgram(QNVProgram::GameClient);
}

std::atomic<bool> QNVPolicyDetail::gIndexChecksStop(false);

void QNVSetProgram(QNVProgram aProgram)
{
    sProgram.store(aProgram, std::memory_order_relaxed);
    QNVPolicyDetail::gIndexChecksStop.store(aProgram == QNVProgram::Runner, std::memory_order_relaxed);
}

QNVProgram QNVCurrentProgram()
{
    return sProgram.load(std::memory_order_relaxed);
}
