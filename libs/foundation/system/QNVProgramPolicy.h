// What differs between the programs that carry the foundation library, chosen once by each
// program's entry before its work begins (test programs choose it in their own setup):
//  - the game client: the shared empty string, index checks compiled in but off;
//  - the launcher: every empty string gets a representation of its own;
//  - the update runner: a bad index of a string or list stops the program with a message
//    naming the failed condition.
#pragma once

#include <atomic>

enum class QNVProgram
{
    GameClient,
    Launcher,
    Runner
};

void QNVSetProgram(QNVProgram aProgram);
QNVProgram QNVCurrentProgram();

namespace QNVPolicyDetail
{
// Read on every checked index; written only by QNVSetProgram.
extern std::atomic<bool> gIndexChecksStop;
}

inline bool QNVIndexChecksStop()
{
    return QNVPolicyDetail::gIndexChecksStop.load(std::memory_order_relaxed);
}

inline bool QNVPrivateEmptyStrings()
{
    return QNVCurrentProgram() == QNVProgram::Launcher;
}
