// Shared pieces of the animation tests: the engine and the animation library started, and
// whole scene files of top-level objects written to and read from memory.
#pragma once

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiStream.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include <vector>

inline void StartAnimation()
{
    NiEngineStartup();
    NiAnimationStartup();
}

// The objects as the top-level list of a scene file.
inline std::vector<unsigned char> SaveObjects(const std::vector<NiPointer<NiObject>>& kObjects)
{
    NiStream kStream;
    for (NiObject* pkObject : kObjects)
        kStream.InsertObject(pkObject);
    MemoryBinaryStream kOut;
    if (!kStream.Save(&kOut))
        return {};
    return kOut.m_kBytes;
}

// Loads scene bytes; the top-level objects on success, nothing (and the loader's error) else.
inline bool LoadObjects(const std::vector<unsigned char>& kBytes, std::vector<NiPointer<NiObject>>& kObjects)
{
    kObjects.clear();
    NiStream kStream;
    MemoryBinaryStream kIn(kBytes);
    if (!kStream.Load(&kIn))
        return false;
    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
        kObjects.push_back(kStream.GetObjectAt(i));
    return true;
}
