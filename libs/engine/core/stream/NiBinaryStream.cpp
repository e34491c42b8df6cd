/*
 * Builds line reading on the virtual Read, one byte at a time, so nothing beyond the line is
 * consumed.
 */
#include "libs/engine/core/stream/NiBinaryStream.h"

NiBinaryStream::~NiBinaryStream() = default;

unsigned int NiBinaryStream::GetLine(char* pcBuffer, unsigned int uiMaxBytes)
{
    if (uiMaxBytes < 2)
    {
        if (pcBuffer && uiMaxBytes == 1)
            pcBuffer[0] = '\0';
        return 0;
    }

    unsigned int uiStored = 0;
    unsigned int uiConsumed = 0;
    while (uiStored < uiMaxBytes - 1)
    {
        char c;
        if (Read(&c, 1) != 1)
            break;
        ++uiConsumed;
        if (c == '\n')
            break;
        // A CR is dropped anywhere but still counted: "ab" with CR and LF stores 2 and answers 4.
        if (c != '\r')
            pcBuffer[uiStored++] = c;
    }
    pcBuffer[uiStored] = '\0';
    return uiConsumed;
}
