// NiPixelFormat: eight 32-bit words describing the pixels of an image: the kind, four channel
// masks, bits per pixel, and two packed words (descriptor: kind, bytes-per-pixel code and the
// four channel widths; shifts: the four channel positions). Two formats are the same when their
// descriptor and shifts words are equal.
#pragma once

class NiPixelFormat
{
public:
    enum Format
    {
        FORMAT_RGB = 0,
        FORMAT_RGBA,
        FORMAT_PAL,
        FORMAT_PALALPHA,
        FORMAT_DXT1,
        FORMAT_DXT3,
        FORMAT_DXT5,
        FORMAT_RGB24NONINTERLEAVED,
        FORMAT_BUMP,
        FORMAT_BUMPLUMA,
        FORMAT_COUNT
    };

    // Palettised 8-bit (kind 2).
    NiPixelFormat();
    // From masks: kind 1 with an alpha mask, else 0.
    NiPixelFormat(unsigned int uiMask0, unsigned int uiMask1, unsigned int uiMask2, unsigned int uiAlphaMask,
                  unsigned int uiBitsPerPixel);
    // From a kind number 0-9 (values above 9 give kind 0 without masks).
    explicit NiPixelFormat(unsigned int uiKind);

    static NiPixelFormat Bump(unsigned int uiDuMask, unsigned int uiDvMask, unsigned int uiLumaMask,
                              unsigned int uiBitsPerPixel);
    static NiPixelFormat Palettized(bool bAlpha);

    Format GetFormat() const { return static_cast<Format>(m_uiKind); }
    unsigned int GetMask(unsigned int uiChannel) const { return uiChannel < 4 ? m_auiMasks[uiChannel] : 0; }
    unsigned int GetBitsPerPixel() const { return m_uiBitsPerPixel; }
    unsigned int GetDescriptor() const { return m_uiDescriptor; }
    unsigned int GetShifts() const { return m_uiShifts; }
    bool IsCompressed() const { return m_uiKind >= FORMAT_DXT1 && m_uiKind <= FORMAT_DXT5; }
    bool IsPalettized() const { return m_uiKind == FORMAT_PAL || m_uiKind == FORMAT_PALALPHA; }

    bool operator==(const NiPixelFormat& k) const
    {
        return m_uiDescriptor == k.m_uiDescriptor && m_uiShifts == k.m_uiShifts;
    }
    bool operator!=(const NiPixelFormat& k) const { return !operator==(k); }

    // The words in file order: kind, masks 0-3, bits per pixel, descriptor, shifts.
    void GetWords(unsigned int auiWords[8]) const;
    void SetWords(const unsigned int auiWords[8]);

    // Process-wide descriptors.
    static const NiPixelFormat RGB24;
    static const NiPixelFormat RGBA32;
    static const NiPixelFormat PAL8;
    static const NiPixelFormat PALA8;
    static const NiPixelFormat BUMP16;
    static const NiPixelFormat BUMPLUMA32;
    static const NiPixelFormat RGBA16;
    static const NiPixelFormat BGRA16;

private:
    void PackChannels();

    unsigned int m_uiKind;
    unsigned int m_auiMasks[4];
    unsigned int m_uiBitsPerPixel;
    unsigned int m_uiDescriptor;
    unsigned int m_uiShifts;
};
