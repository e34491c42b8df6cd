/*
 * Builds pixel formats from channel masks or a kind number and packs them into the two words that
 * equality compares. Mask-based formats go through PackChannels, which derives both words from
 * kind, masks and bit count; palettised, compressed and non-interleaved kinds have no masks and
 * set their descriptor directly. GetWords and SetWords move all eight words unchanged, so loading
 * does not repack them.
 */
#include "libs/engine/core/texture/NiPixelFormat.h"

namespace
{

// Other depths give 0, including 8 bits; Palettized therefore sets its code of 1 itself.
unsigned int BytesPerPixelCode(unsigned int uiBits)
{
    return (uiBits == 16 || uiBits == 24 || uiBits == 32) ? uiBits / 8 : 0;
}

} // namespace

const NiPixelFormat NiPixelFormat::RGB24(0xFF, 0xFF00, 0xFF0000, 0, 24);
const NiPixelFormat NiPixelFormat::RGBA32(0xFF, 0xFF00, 0xFF0000, 0xFF000000, 32);
const NiPixelFormat NiPixelFormat::PAL8 = NiPixelFormat::Palettized(false);
const NiPixelFormat NiPixelFormat::PALA8 = NiPixelFormat::Palettized(true);
const NiPixelFormat NiPixelFormat::BUMP16 = NiPixelFormat::Bump(0xFF, 0xFF00, 0, 16);
const NiPixelFormat NiPixelFormat::BUMPLUMA32 = NiPixelFormat::Bump(0xFF, 0xFF00, 0xFF0000, 32);
// This and the next format have equal channel widths and so equal descriptors; only the shifts
// word tells them apart.
const NiPixelFormat NiPixelFormat::RGBA16(0x1F, 0x3E0, 0x7C00, 0x8000, 16);
const NiPixelFormat NiPixelFormat::BGRA16(0x7C00, 0x3E0, 0x1F, 0x8000, 16);

NiPixelFormat::NiPixelFormat()
    : NiPixelFormat(Palettized(false))
{
}

NiPixelFormat::NiPixelFormat(unsigned int uiMask0, unsigned int uiMask1, unsigned int uiMask2,
                             unsigned int uiAlphaMask, unsigned int uiBitsPerPixel)
    : m_uiKind(uiAlphaMask ? FORMAT_RGBA : FORMAT_RGB)
    , m_auiMasks{uiMask0, uiMask1, uiMask2, uiAlphaMask}
    , m_uiBitsPerPixel(uiBitsPerPixel)
    , m_uiDescriptor(0)
    , m_uiShifts(0)
{
    PackChannels();
}

NiPixelFormat::NiPixelFormat(unsigned int uiKind)
    : m_uiKind(FORMAT_RGB)
    , m_auiMasks{0, 0, 0, 0}
    , m_uiBitsPerPixel(0)
    , m_uiDescriptor(0)
    , m_uiShifts(0)
{
    switch (uiKind)
    {
        case FORMAT_RGB: *this = NiPixelFormat(0xFF, 0xFF00, 0xFF0000, 0, 24); break;
        case FORMAT_RGBA: *this = NiPixelFormat(0xFF, 0xFF00, 0xFF0000, 0xFF000000, 32); break;
        case FORMAT_PAL: *this = Palettized(false); break;
        case FORMAT_PALALPHA: *this = Palettized(true); break;
        case FORMAT_BUMP: *this = Bump(0xFF, 0xFF00, 0, 16); break;
        case FORMAT_BUMPLUMA: *this = Bump(0xFF, 0xFF00, 0xFF0000, 32); break;
        // Compressed kinds keep 0 bits per pixel, as their size is counted in blocks.
        case FORMAT_DXT1:
        case FORMAT_DXT3:
        case FORMAT_DXT5:
            m_uiKind = uiKind;
            m_uiDescriptor = uiKind;
            break;
        case FORMAT_RGB24NONINTERLEAVED:
            m_uiKind = uiKind;
            m_uiBitsPerPixel = 24;
            m_uiDescriptor = uiKind | (3u << 5);
            break;
        default: break;
    }
}

NiPixelFormat NiPixelFormat::Bump(unsigned int uiDuMask, unsigned int uiDvMask, unsigned int uiLumaMask,
                                  unsigned int uiBitsPerPixel)
{
    // The luma mask goes into the fourth channel and the third stays empty. The constructor takes
    // the kind for RGB or RGBA, so the kind is corrected and the words are packed again.
    NiPixelFormat kFormat(uiDuMask, uiDvMask, 0, uiLumaMask, uiBitsPerPixel);
    kFormat.m_uiKind = uiLumaMask ? FORMAT_BUMPLUMA : FORMAT_BUMP;
    kFormat.PackChannels();
    return kFormat;
}

NiPixelFormat NiPixelFormat::Palettized(bool bAlpha)
{
    // FORMAT_COUNT reaches the default case and yields a blank format; passing FORMAT_PAL would
    // call back into this function without end.
    NiPixelFormat kFormat(FORMAT_COUNT);
    kFormat.m_uiKind = bAlpha ? FORMAT_PALALPHA : FORMAT_PAL;
    kFormat.m_uiBitsPerPixel = 8;
    kFormat.m_uiDescriptor = kFormat.m_uiKind | (1u << 5);
    kFormat.m_uiShifts = 0;
    return kFormat;
}

// Each channel adds a 6-bit width from bit 8 of the descriptor and a 5-bit position to the shifts.
// Mask 0x3E0 as channel 1 has position 5 and width 5, giving 5 << 14 and 5 << 5.
void NiPixelFormat::PackChannels()
{
    m_uiDescriptor = (m_uiKind & 0x1F) | (BytesPerPixelCode(m_uiBitsPerPixel) << 5);
    m_uiShifts = 0;
    for (unsigned int i = 0; i < 4; ++i)
    {
        unsigned int uiMask = m_auiMasks[i];
        // An empty mask would keep the search for its lowest set bit running forever.
        if (!uiMask)
            continue;
        unsigned int uiShift = 0;
        while (!(uiMask & 1u))
        {
            uiMask >>= 1;
            ++uiShift;
        }
        unsigned int uiWidth = 0;
        // Counts only the lowest unbroken run of bits; higher bits after a gap are ignored.
        while (uiMask & 1u)
        {
            uiMask >>= 1;
            ++uiWidth;
        }
        m_uiDescriptor |= (uiWidth & 0x3F) << (8 + 6 * i);
        m_uiShifts |= (uiShift & 0x1F) << (5 * i);
    }
}

void NiPixelFormat::GetWords(unsigned int auiWords[8]) const
{
    auiWords[0] = m_uiKind;
    for (int i = 0; i < 4; ++i)
        auiWords[1 + i] = m_auiMasks[i];
    auiWords[5] = m_uiBitsPerPixel;
    auiWords[6] = m_uiDescriptor;
    auiWords[7] = m_uiShifts;
}

void NiPixelFormat::SetWords(const unsigned int auiWords[8])
{
    m_uiKind = auiWords[0];
    for (int i = 0; i < 4; ++i)
        m_auiMasks[i] = auiWords[1 + i];
    m_uiBitsPerPixel = auiWords[5];
    m_uiDescriptor = auiWords[6];
    m_uiShifts = auiWords[7];
}
