// The normalisation of full paths for comparisons (the expansion is in NiFullPathQueries.cpp).
#include "engine/core/stream/NiFullPath.h"

void NiNormalizePathText(char* pcPath)
{
    if (!pcPath || !pcPath[0])
        return;
    char* pcOut = pcPath;
    for (const char* pcIn = pcPath; *pcIn; ++pcIn)
    {
        char c = *pcIn;
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // A doubled separator is dropped, but not the second character of the text.
        if (c == '\\' && pcOut - pcPath >= 2 && pcOut[-1] == '\\')
            continue;
        *pcOut++ = c;
    }
    *pcOut = 0;
}
