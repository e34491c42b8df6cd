/*
 * Remembers which program is running, GameClient until set, and switches the index-check flag on
 * for Runner, off otherwise.
 */
#include "foundation/system/QNVProgramPolicy.h"

namespace
{
QNVProgram sProgram = QNVProgram::GameClient;
}

bool QNVPolicyDetail::gIndexChecksStop = false;

void QNVSetProgram(QNVProgram aProgram)
{
    sProgram = aProgram;
    QNVPolicyDetail::gIndexChecksStop = aProgram == QNVProgram::Runner;
}

QNVProgram QNVCurrentProgram()
{
    return sProgram;
}
