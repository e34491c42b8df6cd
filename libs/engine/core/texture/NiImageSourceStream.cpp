/*
 * Reads and writes the image part of a record, so that both directions share one layout: a byte 1
 * and a name, or a byte 0, a byte telling whether pixel data is linked, and then its link id.
 * Registering must precede writing, which looks the link id up. The name helpers keep the recorded
 * name and the resolved path as separate allocations.
 */
#include "libs/engine/core/texture/NiImageSourceStream.h"

#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/foundation/platform/NiSystem.h"

#include <cstring>

char* NiCopyImageName(const char* pcText)
{
    if (!pcText)
        return nullptr;
    const size_t uiLength = strlen(pcText);
    char* pcCopy = new char[uiLength + 1];
    memcpy(pcCopy, pcText, uiLength + 1);
    return pcCopy;
}

// pcNewName must not point into either old name, as both are freed before it is copied.
void NiSetImageNames(char*& pcFileName, char*& pcResolvedName, const char* pcNewName)
{
    delete[] pcFileName;
    delete[] pcResolvedName;
    pcFileName = NiCopyImageName(pcNewName);
    pcResolvedName = NiCopyImageName(pcNewName);
}

bool NiReadImageSource(NiStream& kStream, char*& pcFileName, bool& bExternal)
{
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned char ucExternal = 0;
    kIn.ReadUInt8(ucExternal);
    bExternal = ucExternal != 0;
    if (bExternal)
    {
        char* pcName = nullptr;
        if (!kStream.ReadString(pcName))
            return false;
        delete[] pcFileName;
        pcFileName = pcName;
        // Both branches store a count, so the GetNextLinkCount() call made while linking finds its
        // entry for external images too.
        kStream.AddLinkCount(0);
    }
    else
    {
        unsigned char ucInternal = 0;
        kIn.ReadUInt8(ucInternal);
        kStream.AddLinkCount(ucInternal ? 1 : 0);
        if (ucInternal)
            kStream.ReadLinkId();
    }
    return true;
}

void NiResolveImageName(NiStream& kStream, const char* pcFileName, char*& pcResolvedName)
{
    const unsigned int uiMax = NiMaxPath();
    char* pcResolved = new char[uiMax];
    strncpy(pcResolved, pcFileName ? pcFileName : "", uiMax - 1);
    pcResolved[uiMax - 1] = '\0';
    // When no file is found the buffer keeps its text, so the resolved name is then the recorded
    // one, cut to uiMax - 1 characters.
    kStream.ResolveFilePath(pcResolved);
    delete[] pcResolvedName;
    pcResolvedName = NiCopyImageName(pcResolved);
    delete[] pcResolved;
}

void NiRegisterImageSource(NiStream& kStream, const char* pcFileName, NiPixelData* pkPixels)
{
    // The test matches NiWriteImageSource: a named image writes no link, so its pixel data is not
    // registered here. Without a name, an unregistered link would count as missing and fail the
    // save.
    if (!pcFileName && pkPixels)
        pkPixels->RegisterForSave(kStream);
}

void NiWriteImageSource(NiStream& kStream, const char* pcFileName, NiPixelData* pkPixels)
{
    NiBinaryWriter& kOut = kStream.GetOutput();
    if (pcFileName)
    {
        kOut.WriteUInt8(1);
        kStream.WriteString(pcFileName);
    }
    else
    {
        kOut.WriteUInt8(0);
        kOut.WriteUInt8(pkPixels ? 1 : 0);
        if (pkPixels)
            kStream.WriteLinkId(pkPixels);
    }
}
