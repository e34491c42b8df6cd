// Platform side: the full-path expansion of the system.
#include "engine/core/stream/NiFullPath.h"

#include "foundation/paths/PathCase.h"

#include <windows.h>

#include <cstring>

void NiNormalizePathText(char* pcPath)
{
    if (!pcPath || !pcPath[0])
        return;
    LowerCasePath(pcPath);
    char* pcOut = pcPath;
    for (const char* pcIn = pcPath; *pcIn; ++pcIn)
    {
        char c = *pcIn == '/' ? '\\' : *pcIn;
        // A doubled separator is dropped, but not the second character of the text.
        if (c == '\\' && pcOut - pcPath >= 2 && pcOut[-1] == '\\')
            continue;
        *pcOut++ = c;
    }
    *pcOut = 0;
}

bool GetNormalizedFullPath(const char* pcFileName, char* pcOut, unsigned int uiOutSize, bool bNormalize)
{
    if (!pcOut || uiOutSize == 0)
        return false;
    memset(pcOut, 0, uiOutSize);
    if (!pcFileName)
        return false;
    DWORD dwResult = GetFullPathNameA(pcFileName, uiOutSize, pcOut, nullptr);
    pcOut[uiOutSize - 1] = 0;
    if (dwResult == 0)
        return false;
    if (dwResult >= uiOutSize)
    {
        // Too long for the buffer: the platform wrote nothing usable.
        pcOut[0] = 0;
        return false;
    }
    if (bNormalize)
        NiNormalizePathText(pcOut);
    return true;
}
