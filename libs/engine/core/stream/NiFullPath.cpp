// The full-path expansion of the foundation's platform face, in an engine buffer.
#include "libs/engine/core/stream/NiFullPath.h"

#include "libs/foundation/paths/PathCase.h"
#include "libs/foundation/platform/PlatformFiles.h"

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
    std::string kFull = KvPlatform::FullPath(pcFileName);
    // Too long for the buffer: nothing usable is written.
    if (kFull.empty() || kFull.size() >= uiOutSize)
        return false;
    memcpy(pcOut, kFull.c_str(), kFull.size());
    if (bNormalize)
        NiNormalizePathText(pcOut);
    return true;
}
