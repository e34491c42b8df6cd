/*
 * Cuts a path at its drive, last slash and last dot, and Merge joins the parts again. Both slash
 * kinds separate, the directory keeps its trailing slash and the extension its dot, so unchanged
 * parts merge back to the same path unless one was cut to its buffer.
 */
#include "libs/foundation/paths/NiPathSplit.h"

#include "libs/foundation/platform/NiSystem.h"

#include <cstring>

namespace
{
bool IsSlash(char aChar)
{
    return aChar == '\\' || aChar == '/';
}

// Copies aCount characters into a part buffer, cut to its size.
void CopyPart(char* aPart, unsigned int aSize, const char* aFrom, unsigned int aCount)
{
    // One byte is kept for the terminator, so the 3-byte drive buffer holds exactly the two
    // characters of "C:".
    if (aCount >= aSize)
        aCount = aSize - 1;
    std::memcpy(aPart, aFrom, aCount);
    aPart[aCount] = 0;
}

// Appends a text to a merge buffer; false when it would pass the path limit.
bool AppendPart(char* aOutput, unsigned int& aLength, const char* aText)
{
    unsigned int add = static_cast<unsigned int>(std::strlen(aText));
    // The total must stay below the limit, because the copy also writes the terminating zero.
    if (aLength + add >= NiMaxPath())
        return false;
    std::memcpy(aOutput + aLength, aText, add + 1);
    aLength += add;
    return true;
}

bool EndsWithSlash(const char* aText)
{
    size_t length = std::strlen(aText);
    return length > 0 && IsSlash(aText[length - 1]);
}
}

NiPathSplit::NiPathSplit(const char* aPath)
{
    m_acDrive[0] = m_acDir[0] = m_acFName[0] = m_acExt[0] = m_acSubDir[0] = 0;
    if (!aPath)
        return;
    unsigned int length = static_cast<unsigned int>(std::strlen(aPath));
    if (length >= NiMaxPath())
        return;

    const char* rest = aPath;
    if (length >= 2 && aPath[1] == ':' &&
        ((aPath[0] >= 'a' && aPath[0] <= 'z') || (aPath[0] >= 'A' && aPath[0] <= 'Z')))
    {
        CopyPart(m_acDrive, DRIVE_SIZE, aPath, 2);
        rest += 2;
    }

    const char* lastSlash = nullptr;
    for (const char* p = rest; *p; ++p)
        if (IsSlash(*p))
            lastSlash = p;
    if (lastSlash)
    {
        CopyPart(m_acDir, PART_SIZE, rest, static_cast<unsigned int>(lastSlash + 1 - rest));
        rest = lastSlash + 1;
    }

    // Only the text after the last slash is searched, so "a.b\c" gives the name "c" and no
    // extension, while "x.tar.gz" splits into "x.tar" and ".gz".
    const char* lastDot = std::strrchr(rest, '.');
    if (lastDot)
    {
        CopyPart(m_acFName, PART_SIZE, rest, static_cast<unsigned int>(lastDot - rest));
        CopyPart(m_acExt, PART_SIZE, lastDot, static_cast<unsigned int>(std::strlen(lastDot)));
    }
    else
    {
        CopyPart(m_acFName, PART_SIZE, rest, static_cast<unsigned int>(std::strlen(rest)));
    }
}

void NiPathSplit::Merge(char* aOutput) const
{
    if (!aOutput)
        return;
    aOutput[0] = 0;
    unsigned int length = 0;
    bool fits = AppendPart(aOutput, length, m_acDrive) && AppendPart(aOutput, length, m_acDir);
    // The owner may have rewritten the directory without its slash, so "data" gets one here; an
    // empty directory gets none, which keeps a relative path relative.
    if (fits && m_acDir[0] && !EndsWithSlash(m_acDir))
        fits = AppendPart(aOutput, length, "\\");
    // A sub-directory goes right after the directory and its separator.
    if (fits && m_acSubDir[0])
        fits = AppendPart(aOutput, length, m_acSubDir);
    if (fits)
        fits = AppendPart(aOutput, length, m_acFName);
    if (fits && m_acExt[0] && m_acExt[0] != '.')
        fits = AppendPart(aOutput, length, ".");
    if (fits)
        fits = AppendPart(aOutput, length, m_acExt);
    // Parts that did fit are still in the buffer, so it is emptied to keep a partial path from
    // being used.
    if (!fits)
        aOutput[0] = 0;
}
