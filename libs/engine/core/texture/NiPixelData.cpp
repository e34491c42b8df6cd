/*
 * Builds, copies, loads, saves and compares images whose mipmap levels lie back to back in one
 * buffer. Level sizes come from ComputeLevelSize, both when an image is made in code and when a
 * record is checked on loading, and running sums of them give the offsets. The entry after the
 * last level holds the total, which the size getters, the copy and the writer rely on. The palette
 * travels as a link: its id is read with the record, and the pointer is filled in later by
 * ResolveLinks.
 */
#include "libs/engine/core/texture/NiPixelData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiPixelData, NiObject);

namespace
{

// Clearing the lowest set bit leaves zero only when there was just one; zero itself is ruled out
// first.
bool IsPowerOfTwo(unsigned int ui)
{
    return ui != 0 && (ui & (ui - 1)) == 0;
}

// Rounds down, and gives 0 for both 0 and 1.
unsigned int Log2(unsigned int ui)
{
    unsigned int uiLog = 0;
    while (ui > 1)
    {
        ui >>= 1;
        ++uiLog;
    }
    return uiLog;
}

// The level count a reader may give: enough for 32-bit sides.
const unsigned int kMaxLevels = 32;

// The largest pixel buffer made in code.
const unsigned long long kMaxBytes = 0x7FFFFFFFull;

} // namespace

bool NiPixelData::ComputeLevelSize(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight,
                                   unsigned int& uiSize)
{
    unsigned long long ullSize = 0;
    if (kFormat.IsCompressed())
    {
        // Sides are rounded up to whole blocks: a 5 x 5 DXT1 level takes 2 x 2 blocks of 8 bytes,
        // 32 in all, and a 1 x 1 level still takes a full block.
        const unsigned long long ullBlocks = ((static_cast<unsigned long long>(uiWidth) + 3) / 4) *
                                             ((static_cast<unsigned long long>(uiHeight) + 3) / 4);
        ullSize = ullBlocks * (kFormat.GetFormat() == NiPixelFormat::FORMAT_DXT1 ? 8 : 16);
    }
    else
    {
        ullSize = static_cast<unsigned long long>(uiWidth) * uiHeight * (kFormat.GetBitsPerPixel() / 8);
    }
    // On failure uiSize keeps the value the caller gave it.
    if (ullSize > 0xFFFFFFFFull)
        return false;
    uiSize = static_cast<unsigned int>(ullSize);
    return true;
}

NiPixelData::NiPixelData()
    : m_pucPixels(nullptr)
    , m_puiWidth(nullptr)
    , m_puiHeight(nullptr)
    , m_puiOffset(nullptr)
    , m_uiLevels(0)
    , m_uiPixelStride(0)
    , m_uiRevID(1)
{
    // Even an empty image owns its arrays and one byte, so GetTotalSizeInBytes can read offset 0
    // and the copy constructor has valid pointers.
    AllocateLevels(0);
    m_pucPixels = new unsigned char[1]();
}

NiPixelData::NiPixelData(unsigned int uiWidth, unsigned int uiHeight, const NiPixelFormat& kFormat,
                         unsigned int uiLevels)
    : m_kFormat(kFormat)
    , m_pucPixels(nullptr)
    , m_puiWidth(nullptr)
    , m_puiHeight(nullptr)
    , m_puiOffset(nullptr)
    , m_uiLevels(0)
    , m_uiPixelStride(kFormat.IsCompressed() ? 0 : kFormat.GetBitsPerPixel() / 8)
    , m_uiRevID(1)
{
    // A zero side overrides any requested count. For 256 x 64 and count 0 the result is 1 + 8 = 9
    // levels, the last one 1 x 1.
    if (uiWidth == 0 || uiHeight == 0)
        uiLevels = 0;
    else if (uiLevels == 0)
        uiLevels = IsPowerOfTwo(uiWidth) && IsPowerOfTwo(uiHeight)
                       ? 1 + Log2(uiWidth > uiHeight ? uiWidth : uiHeight)
                       : 1;
    // Also keeps the shifts below under 32, beyond which shifting a 32-bit value is undefined.
    if (uiLevels > kMaxLevels)
        uiLevels = kMaxLevels;
    AllocateLevels(uiLevels);

    unsigned long long ullTotal = 0;
    for (unsigned int i = 0; i < uiLevels; ++i)
    {
        // The shorter side reaches zero first and is then held at 1.
        m_puiWidth[i] = (uiWidth >> i) ? (uiWidth >> i) : 1;
        m_puiHeight[i] = (uiHeight >> i) ? (uiHeight >> i) : 1;
        m_puiOffset[i] = static_cast<unsigned int>(ullTotal);
        unsigned int uiSize = 0;
        // A level too large for 32 bits pushes the total past the limit, so it ends in the same
        // branch as a sum that is too large.
        if (!ComputeLevelSize(m_kFormat, m_puiWidth[i], m_puiHeight[i], uiSize))
            ullTotal = kMaxBytes + 1;
        ullTotal += uiSize;
        if (ullTotal > kMaxBytes)
            break;
    }
    if (ullTotal > kMaxBytes)
    {
        // More than one buffer can hold: an image without levels.
        delete[] m_puiWidth;
        delete[] m_puiHeight;
        delete[] m_puiOffset;
        AllocateLevels(0);
        ullTotal = 0;
    }
    // Closes the offsets with the total: a 4 x 4 image of 32-bit pixels with three levels has 0,
    // 64, 80 and 84.
    m_puiOffset[m_uiLevels] = static_cast<unsigned int>(ullTotal);
    m_pucPixels = new unsigned char[ullTotal ? ullTotal : 1]();
}

NiPixelData::NiPixelData(const NiPixelData& kOther)
    : NiObject()
    , m_kFormat(kOther.m_kFormat)
    , m_pucPixels(nullptr)
    , m_puiWidth(nullptr)
    , m_puiHeight(nullptr)
    , m_puiOffset(nullptr)
    , m_uiLevels(0)
    , m_uiPixelStride(kOther.m_uiPixelStride)
    , m_uiRevID(1)
{
    AllocateLevels(kOther.m_uiLevels);
    memcpy(m_puiWidth, kOther.m_puiWidth, m_uiLevels * sizeof(unsigned int));
    memcpy(m_puiHeight, kOther.m_puiHeight, m_uiLevels * sizeof(unsigned int));
    // One entry more than the other arrays, so the total comes along and GetTotalSizeInBytes works
    // on the copy.
    memcpy(m_puiOffset, kOther.m_puiOffset, (m_uiLevels + 1) * sizeof(unsigned int));
    const unsigned int uiTotal = kOther.GetTotalSizeInBytes();
    m_pucPixels = new unsigned char[uiTotal ? uiTotal : 1]();
    memcpy(m_pucPixels, kOther.m_pucPixels, uiTotal);
    // A palette of its own lets the copy's colours change without touching the source image.
    if (kOther.m_spPalette)
        m_spPalette = new NiPalette(*kOther.m_spPalette);
}

NiPixelData::~NiPixelData()
{
    FreeLevels();
}

NiObject* NiPixelData::CreateObject()
{
    return new NiPixelData;
}

// Leaves null arrays behind, which GetTotalSizeInBytes cannot read; call AllocateLevels before
// using the object again.
void NiPixelData::FreeLevels()
{
    delete[] m_pucPixels;
    delete[] m_puiWidth;
    delete[] m_puiHeight;
    delete[] m_puiOffset;
    m_pucPixels = nullptr;
    m_puiWidth = m_puiHeight = m_puiOffset = nullptr;
    m_uiLevels = 0;
}

// Overwrites the pointers without freeing them, so arrays already held must be deleted first. The
// pixel buffer is left alone, and entries start at zero.
void NiPixelData::AllocateLevels(unsigned int uiLevels)
{
    m_uiLevels = uiLevels;
    m_puiWidth = new unsigned int[uiLevels ? uiLevels : 1]();
    m_puiHeight = new unsigned int[uiLevels ? uiLevels : 1]();
    m_puiOffset = new unsigned int[uiLevels + 1]();
}

unsigned int NiPixelData::GetSizeInBytes(unsigned int uiLevel) const
{
    // The closing total in the offsets lets the last level be measured like the others.
    return uiLevel < m_uiLevels ? m_puiOffset[uiLevel + 1] - m_puiOffset[uiLevel] : 0;
}

unsigned char* NiPixelData::GetPixelAddress(unsigned int uiX, unsigned int uiY, unsigned int uiLevel)
{
    if (m_kFormat.IsCompressed() || uiLevel >= m_uiLevels || uiX >= m_puiWidth[uiLevel] ||
        uiY >= m_puiHeight[uiLevel])
        return nullptr;
    // Rows follow each other without padding: in a 4 x 4 level of 4-byte pixels, (1, 2) lies (1 +
    // 2 * 4) * 4 = 36 bytes after the level's start.
    return m_pucPixels + m_puiOffset[uiLevel] + (uiX + uiY * m_puiWidth[uiLevel]) * m_uiPixelStride;
}

// --- Scene file ---

bool NiPixelData::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned int auiWords[8] = {};
    for (unsigned int& uiWord : auiWords)
        kIn.ReadUInt32(uiWord);
    // Only the palette's id is taken here; ResolveLinks fetches the object, so the two must keep
    // the same link order.
    kStream.ReadLinkId();
    unsigned int uiLevels = 0;
    unsigned int uiStride = 0;
    kIn.ReadUInt32(uiLevels);
    kIn.ReadUInt32(uiStride);
    // Each level has three 32-bit words, 12 bytes; this is checked before arrays are allocated
    // from the count.
    if (kIn.Failed() || uiLevels > kMaxLevels || !kStream.CheckRemaining(uiLevels, 12))
        return false;

    // The record's own sizes are not trusted: each level's size is recomputed from the format
    // and the level's dimensions, and the offsets and total must agree with them.
    NiPixelFormat kFormat;
    kFormat.SetWords(auiWords);
    const unsigned int uiBits = kFormat.GetBitsPerPixel();
    if (kFormat.GetFormat() >= NiPixelFormat::FORMAT_COUNT)
        return false;
    // Sizes follow from the bits per pixel but GetPixelAddress uses the stride, so the two must
    // agree for addresses to stay inside their level.
    if (kFormat.IsCompressed()
            ? uiStride != 0
            : ((uiBits != 8 && uiBits != 16 && uiBits != 24 && uiBits != 32) || uiStride != uiBits / 8))
        return false;

    // The header has passed its checks; from here on the previous image is gone.
    FreeLevels();
    m_kFormat = kFormat;
    m_uiPixelStride = uiStride;
    AllocateLevels(uiLevels);
    unsigned long long ullExpected = 0;
    for (unsigned int i = 0; i < uiLevels; ++i)
    {
        kIn.ReadUInt32(m_puiWidth[i]);
        kIn.ReadUInt32(m_puiHeight[i]);
        kIn.ReadUInt32(m_puiOffset[i]);
        unsigned int uiSize = 0;
        // Each level must start exactly where the one before it ended, so gaps and overlaps are
        // refused.
        if (kIn.Failed() || m_puiWidth[i] == 0 || m_puiHeight[i] == 0 || m_puiOffset[i] != ullExpected ||
            !ComputeLevelSize(m_kFormat, m_puiWidth[i], m_puiHeight[i], uiSize))
            return false;
        ullExpected += uiSize;
    }
    unsigned int uiTotal = 0;
    // The expected sum is 64-bit, so levels that together exceed 32 bits cannot match the stored
    // total by wrapping round.
    if (!kIn.ReadUInt32(uiTotal) || uiTotal != ullExpected || !kStream.CheckRemaining(uiTotal, 1))
        return false;
    m_puiOffset[uiLevels] = uiTotal;
    m_pucPixels = new unsigned char[uiTotal ? uiTotal : 1]();
    if (!kIn.Read(m_pucPixels, uiTotal))
        return false;
    m_uiRevID = 1;
    return true;
}

void NiPixelData::ResolveLinks(NiStream& kStream)
{
    // The base class takes its links first, in the order in which ReadFromStream read them.
    NiObject::ResolveLinks(kStream);
    m_spPalette = static_cast<NiPalette*>(kStream.GetNextLinkedObject(&NiPalette::ms_kTypeRecord));
}

bool NiPixelData::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    // The palette must go along because WriteToStream writes a link to it.
    if (m_spPalette)
        m_spPalette->RegisterForSave(kStream);
    return true;
}

// The order is fixed by ReadFromStream: format words, palette link, level count, stride, three
// words for each level, total, pixels.
void NiPixelData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    unsigned int auiWords[8];
    m_kFormat.GetWords(auiWords);
    for (unsigned int uiWord : auiWords)
        kOut.WriteUInt32(uiWord);
    kStream.WriteLinkId(m_spPalette);
    kOut.WriteUInt32(m_uiLevels);
    kOut.WriteUInt32(m_uiPixelStride);
    for (unsigned int i = 0; i < m_uiLevels; ++i)
    {
        kOut.WriteUInt32(m_puiWidth[i]);
        kOut.WriteUInt32(m_puiHeight[i]);
        kOut.WriteUInt32(m_puiOffset[i]);
    }
    kOut.WriteUInt32(GetTotalSizeInBytes());
    kOut.Write(m_pucPixels, GetTotalSizeInBytes());
}

bool NiPixelData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiPixelData* pkOther = static_cast<const NiPixelData*>(pkObject);
    if (m_kFormat != pkOther->m_kFormat)
        return false;
    if (m_spPalette && (!pkOther->m_spPalette || !m_spPalette->EqualTo(pkOther->m_spPalette)))
        return false;
    // Must precede the loop, which indexes the other image's arrays with this one's level count.
    if (m_uiLevels != pkOther->m_uiLevels || m_uiPixelStride != pkOther->m_uiPixelStride)
        return false;
    for (unsigned int i = 0; i < m_uiLevels; ++i)
    {
        if (m_puiWidth[i] != pkOther->m_puiWidth[i] || m_puiHeight[i] != pkOther->m_puiHeight[i] ||
            m_puiOffset[i] != pkOther->m_puiOffset[i])
            return false;
    }
    // Equal totals keep memcmp within both buffers.
    if (GetTotalSizeInBytes() != pkOther->GetTotalSizeInBytes())
        return false;
    return memcmp(m_pucPixels, pkOther->m_pucPixels, GetTotalSizeInBytes()) == 0;
}

void NiPixelData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
