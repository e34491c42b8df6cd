/*
 * Implements reference-counted strings that copy their text only when they must. Each string holds
 * one pointer to a representation; copying goes through Share, which adds a reference, and
 * dropping goes through Release, which frees at zero. New text is built by MakeRep, whose result
 * already carries the one reference its new holder owns. Append writes in place only into an
 * unshared representation with room. The empty representation and the statistics are global to all
 * strings.
 */
#include "libs/engine/core/containers/NiCountedString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The representation: three 16-bit fields, then the characters with a terminator. A request
// for k characters occupies k + 7 bytes rounded up to 16; its capacity field holds size - 6.
struct NiCountedString::Rep
{
    unsigned short m_usRefCount;
    unsigned short m_usLength;
    unsigned short m_usCapacity;
};

namespace
{
// The characters follow the three fields.
inline char* Text(NiCountedString::Rep* pkRep)
{
    return reinterpret_cast<char*>(pkRep) + 6;
}
} // namespace

namespace
{
// Bytes before the characters; it must equal the offset used by Text and the three 16-bit fields
// of Rep.
const unsigned int kHeaderSize = 6;

NiCountedString::Rep* g_pkEmptyRep = nullptr;
NiCountedString::Statistics g_kStats = {0, 0, 0, 0};
bool g_bFormatting = false;

NiCountedString::Rep* AllocateRep(unsigned int uiRequest)
{
    // The 7 covers the six field bytes and the terminator. A request for 9 characters gives 16
    // bytes and capacity 10; a request for 10 gives 32 bytes and capacity 26. Capacity therefore
    // counts the terminator too.
    unsigned int uiSize = (uiRequest + 7 + 15) & ~15u;
    NiCountedString::Rep* pkRep = static_cast<NiCountedString::Rep*>(malloc(uiSize));
    if (!pkRep)
        return nullptr;
    unsigned int uiCapacity = uiSize - kHeaderSize;
    pkRep->m_usRefCount = 1;
    pkRep->m_usLength = 0;
    // The longest text, 65534 characters, takes 65552 bytes, which leaves 65546 and would not fit
    // 16 bits; the clamped 65535 still covers that text and its terminator.
    pkRep->m_usCapacity = static_cast<unsigned short>(uiCapacity > 0xFFFF ? 0xFFFF : uiCapacity);
    Text(pkRep)[0] = 0;
    ++g_kStats.m_uiAllocated;
    unsigned int uiAlive = g_kStats.m_uiAllocated - g_kStats.m_uiFreed;
    if (uiAlive > g_kStats.m_uiPeak)
        g_kStats.m_uiPeak = uiAlive;
    return pkRep;
}

NiCountedString::Rep* EmptyRep()
{
    if (!g_pkEmptyRep)
    {
        g_pkEmptyRep = AllocateRep(0);
        // AllocateRep hands out a count of 1, but nobody holds this one yet: each holder adds its
        // own through Share.
        g_pkEmptyRep->m_usRefCount = 0;
        ++g_kStats.m_uiEmptyCreated;
    }
    return g_pkEmptyRep;
}

// A new reference on a representation. A count that would wrap its 16 bits gets a copy of
// its own instead (the shared empty one simply stops counting: it is never freed).
NiCountedString::Rep* Share(NiCountedString::Rep* pkRep)
{
    if (pkRep->m_usRefCount < 0xFFFF)
    {
        ++pkRep->m_usRefCount;
        return pkRep;
    }
    if (pkRep == g_pkEmptyRep)
        return pkRep;
    NiCountedString::Rep* pkCopy = AllocateRep(pkRep->m_usLength);
    if (!pkCopy)
        return Share(EmptyRep());
    memcpy(Text(pkCopy), Text(pkRep), pkRep->m_usLength + 1u);
    pkCopy->m_usLength = pkRep->m_usLength;
    return pkCopy;
}

void Release(NiCountedString::Rep* pkRep)
{
    if (pkRep == g_pkEmptyRep)
    {
        // A count that reached 0xFFFF has stopped following its holders, so it stays there instead
        // of being lowered.
        if (pkRep->m_usRefCount > 0 && pkRep->m_usRefCount < 0xFFFF)
            --pkRep->m_usRefCount;
        return;
    }
    if (--pkRep->m_usRefCount == 0)
    {
        free(pkRep);
        ++g_kStats.m_uiFreed;
    }
}

// A representation holding the two texts one after the other.
NiCountedString::Rep* MakeRep(const char* pcFirst, unsigned int uiFirst, const char* pcSecond,
                              unsigned int uiSecond)
{
    // Callers keep the sum within kMaxLength, since the length is narrowed to 16 bits below.
    unsigned int uiLength = uiFirst + uiSecond;
    if (uiLength == 0)
        return Share(EmptyRep());
    NiCountedString::Rep* pkRep = AllocateRep(uiLength);
    if (!pkRep)
        return Share(EmptyRep());
    memcpy(Text(pkRep), pcFirst, uiFirst);
    memcpy(Text(pkRep) + uiFirst, pcSecond, uiSecond);
    Text(pkRep)[uiLength] = 0;
    pkRep->m_usLength = static_cast<unsigned short>(uiLength);
    return pkRep;
}
} // namespace

NiCountedString::NiCountedString()
    : m_pkRep(Share(EmptyRep()))
{
}

NiCountedString::NiCountedString(const char* pcText)
{
    size_t uiLength = pcText ? strlen(pcText) : 0;
    if (uiLength > kMaxLength)
        uiLength = kMaxLength;
    m_pkRep = MakeRep(pcText, static_cast<unsigned int>(uiLength), "", 0);
}

NiCountedString::NiCountedString(const NiCountedString& kOther)
    : m_pkRep(Share(kOther.m_pkRep))
{
}

NiCountedString::~NiCountedString()
{
    Release(m_pkRep);
}

NiCountedString& NiCountedString::operator=(const NiCountedString& kOther)
{
    // Equal pointers cover self-assignment and strings that already share, so no count changes.
    if (m_pkRep != kOther.m_pkRep)
    {
        Rep* pkNew = Share(kOther.m_pkRep);
        Release(m_pkRep);
        m_pkRep = pkNew;
    }
    return *this;
}

NiCountedString NiCountedString::Format(const char* pcFormat, ...)
{
    char acBuffer[kFormatBufferSize];
    acBuffer[0] = '\0';
    if (!pcFormat)
        return NiCountedString(MakeRep(acBuffer, 0, "", 0), true);
    g_bFormatting = true;
    va_list args;
    va_start(args, pcFormat);
    int iLength = vsnprintf(acBuffer, sizeof(acBuffer), pcFormat, args);
    va_end(args);
    g_bFormatting = false;
    if (iLength < 0)
        iLength = 0;
    // vsnprintf reports the length the full output would have had: 3000 is reduced to the 2047
    // characters actually in the buffer.
    if (iLength > kFormatBufferSize - 1)
        iLength = kFormatBufferSize - 1;
    // The private constructor takes over the reference from MakeRep without adding one; its bool
    // only selects the overload.
    return NiCountedString(MakeRep(acBuffer, static_cast<unsigned int>(iLength), "", 0), true);
}

bool NiCountedString::Append(const char* pcText, unsigned int uiCount)
{
    if (uiCount == 0)
        return true;
    if (!pcText)
        return false;
    unsigned int uiLength = m_pkRep->m_usLength;
    // Subtracting avoids a sum that could wrap for a huge uiCount; the stored length never exceeds
    // kMaxLength, so the difference cannot go negative.
    if (uiCount > kMaxLength - uiLength)
        return false;
    // The shared empty representation is never written, whoever holds it.
    if (m_pkRep != g_pkEmptyRep && m_pkRep->m_usRefCount == 1 &&
        m_pkRep->m_usCapacity >= uiLength + uiCount + 1)
    {
        // The source may lie inside this same text and overlap the destination, which memmove
        // allows. The terminator is written afterwards because the move can overwrite the old one.
        memmove(Text(m_pkRep) + uiLength, pcText, uiCount);
        Text(m_pkRep)[uiLength + uiCount] = 0;
        m_pkRep->m_usLength = static_cast<unsigned short>(uiLength + uiCount);
        return true;
    }
    // Built before the old representation is released, because its text is copied here and pcText
    // may point into it.
    Rep* pkNew = MakeRep(Text(m_pkRep), uiLength, pcText, uiCount);
    Release(m_pkRep);
    m_pkRep = pkNew;
    return true;
}

NiCountedString NiCountedString::operator+(const NiCountedString& kOther) const
{
    // The right text is measured again with strlen, so characters after an embedded zero, which
    // Append can store, are left out.
    return operator+(kOther.GetText());
}

NiCountedString NiCountedString::operator+(const char* pcText) const
{
    size_t uiSecond = pcText ? strlen(pcText) : 0;
    // With 65000 characters on the left, 534 more still fit; at 535 the result just shares the
    // left representation.
    if (uiSecond > static_cast<size_t>(kMaxLength - m_pkRep->m_usLength))
        return *this;
    return NiCountedString(
        MakeRep(Text(m_pkRep), m_pkRep->m_usLength, pcText, static_cast<unsigned int>(uiSecond)), true);
}

const char* NiCountedString::GetText() const
{
    return Text(m_pkRep);
}

unsigned int NiCountedString::GetLength() const
{
    return m_pkRep->m_usLength;
}

unsigned int NiCountedString::GetCapacity() const
{
    return m_pkRep->m_usCapacity;
}

unsigned int NiCountedString::GetRefCount() const
{
    // For an empty string this counts the holders of the shared empty representation, up to
    // 0xFFFF.
    return m_pkRep->m_usRefCount;
}

NiCountedString::Statistics NiCountedString::GetStatistics()
{
    return g_kStats;
}

bool NiCountedString::IsFormatting()
{
    return g_bFormatting;
}
