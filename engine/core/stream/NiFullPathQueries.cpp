// Platform side: the full-path expansion of the system.
#include "engine/core/stream/NiFullPath.h"

#include <windows.h>

#include <cstring>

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
