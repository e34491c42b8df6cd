/*
 * Asks a Direct3D 7 device for its texture formats, keeps one per table slot and picks among them.
 * Query runs one enumeration for each entry of kTemplates, with Visit as the callback and Matches
 * as the test, then settles the default format and its white image. The choosing methods work
 * alike: they form an ordered list of table indices and take the first one that Get finds present.
 * FindClosest goes by preferences and display depth, while Choose also weighs the source image and
 * the current image converter. Query must have filled the table first; with an empty one they
 * return null or NO_TEXTURE.
 */
#include "libs/engine/render/dx7/NiDX7TextureFormats.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7PixelFormat.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

using namespace NiDD7;

namespace
{
typedef NiDX7TextureFormats F;

// What a device format must show to fill a table slot; 0 leaves a field free.
struct Template
{
    unsigned int m_uiIndex;
    std::uint32_t m_uiRequired;
    std::uint32_t m_uiForbidden;
    unsigned int m_uiBits;
    unsigned int m_auiChannels[4]; // red, green, blue, alpha widths
    char m_acFourCC[5];
};

// In the order the device is asked.
const Template kTemplates[] = {
    {F::FORMAT_4444, PF_RGB | PF_ALPHAPIXELS, PF_PALETTEINDEXED8, 16, {4, 4, 4, 4}, ""},
    {F::FORMAT_PAL8, PF_PALETTEINDEXED8, PF_ALPHAPIXELS, 8, {0, 0, 0, 0}, ""},
    {F::FORMAT_555, PF_RGB, PF_ALPHAPIXELS | PF_PALETTEINDEXED8, 16, {5, 5, 5, 0}, ""},
    {F::FORMAT_565, PF_RGB, PF_ALPHAPIXELS | PF_PALETTEINDEXED8, 16, {5, 6, 5, 0}, ""},
    {F::FORMAT_888, PF_RGB, PF_ALPHAPIXELS | PF_PALETTEINDEXED8, 32, {8, 8, 8, 0}, ""},
    {F::FORMAT_1555, PF_RGB | PF_ALPHAPIXELS, PF_PALETTEINDEXED8, 16, {5, 5, 5, 1}, ""},
    {F::FORMAT_8888, PF_RGB | PF_ALPHAPIXELS, PF_PALETTEINDEXED8, 32, {8, 8, 8, 8}, ""},
    {F::FORMAT_DXT1, PF_FOURCC, PF_RGB | PF_PALETTEINDEXED8, 0, {0, 0, 0, 0}, "DXT1"},
    {F::FORMAT_DXT3, PF_FOURCC, PF_RGB | PF_PALETTEINDEXED8, 0, {0, 0, 0, 0}, "DXT3"},
    {F::FORMAT_DXT5, PF_FOURCC, PF_RGB | PF_PALETTEINDEXED8, 0, {0, 0, 0, 0}, "DXT5"}};

// Travels through the enumeration as the untyped callback argument: the template goes in, the flag
// and a copy of the format come out.
struct Search
{
    const Template* m_pkTemplate;
    bool m_bFound;
    PixelFormat m_kFormat;
};

// Flags are tested first: every required bit must be set and no forbidden one. A 16-bit format
// with alpha pixels thus fails the 565 entry before its widths are looked at.
bool Matches(const Template& kTemplate, const PixelFormat& kFormat)
{
    if ((kFormat.dwFlags & kTemplate.m_uiRequired) != kTemplate.m_uiRequired ||
        (kFormat.dwFlags & kTemplate.m_uiForbidden) != 0)
        return false;
    if (kTemplate.m_acFourCC[0])
    {
        // The four characters, without the terminator, are compared as one 32-bit value in memory
        // order, which on a little-endian machine is the FourCC layout. Bit count and channel
        // widths play no part for these entries.
        std::uint32_t uiFourCC;
        std::memcpy(&uiFourCC, kTemplate.m_acFourCC, 4);
        return kFormat.dwFourCC == uiFourCC;
    }
    if (kTemplate.m_uiBits && kFormat.dwRGBBitCount != kTemplate.m_uiBits)
        return false;
    const NiPixelFormat kConverted = NiDX7PixelFormat::FromDDPF(kFormat);
    // The bit count cannot tell 555 from 565 or 1555 from 4444, so the mask widths decide. Masks
    // 0xF800, 0x07E0 and 0x001F give 5, 6 and 5 and fit the 565 entry, whose alpha width of 0 is
    // not checked.
    for (unsigned int i = 0; i < 4; ++i)
    {
        if (kTemplate.m_auiChannels[i] && NiDX7PixelFormat::MaskBits(kConverted.GetMask(i)) != kTemplate.m_auiChannels[i])
            return false;
    }
    return true;
}

// Returns true to go on to the next device format and false once a match is stored, so the first
// match in the device's order is the one wanted.
bool Visit(const PixelFormat& kFormat, void* pvSearch)
{
    Search* pkSearch = static_cast<Search*>(pvSearch);
    if (!Matches(*pkSearch->m_pkTemplate, kFormat))
        return true;
    pkSearch->m_bFound = true;
    pkSearch->m_kFormat = kFormat;
    return false;
}
} // namespace

// The entries of m_akTable keep their old values, so m_abPresent must be consulted before an entry
// is read, as Get and IndexOf do.
void NiDX7TextureFormats::Clear()
{
    for (bool& bPresent : m_abPresent)
        bPresent = false;
    m_kFound.clear();
    m_iDefault = -1;
    m_spWhite = nullptr;
}

// Each template costs a full enumeration, and m_kFound ends up in template order rather than table
// order. If an enumeration fails, the default index stays -1 and the white image stays null,
// because Clear ran first.
bool NiDX7TextureFormats::Query(NiDX7Device* pkDevice)
{
    Clear();
    for (const Template& kTemplate : kTemplates)
    {
        Search kSearch = {&kTemplate, false, {}};
        if (Failed(pkDevice->EnumTextureFormats(Visit, &kSearch)))
        {
            NiDX7Messages::Error("Creation failed:Texture format query failed");
            return false;
        }
        if (!kSearch.m_bFound)
            continue;
        m_akTable[kTemplate.m_uiIndex] = NiDX7PixelFormat::FromDDPF(kSearch.m_kFormat);
        m_abPresent[kTemplate.m_uiIndex] = true;
        m_kFound.push_back(m_akTable[kTemplate.m_uiIndex]);
    }
    if (m_kFound.empty())
        return false;
    // Order of preference for the default, opaque 16-bit formats first. Palettized and compressed
    // formats are left out, so a device offering only those still makes Query return true while
    // GetDefault returns null.
    const unsigned int auiDefaults[] = {FORMAT_565, FORMAT_555, FORMAT_888, FORMAT_4444, FORMAT_1555, FORMAT_8888};
    for (unsigned int uiIndex : auiDefaults)
    {
        if (m_abPresent[uiIndex])
        {
            m_iDefault = static_cast<int>(uiIndex);
            break;
        }
    }
    if (m_iDefault >= 0)
    {
        m_spWhite = new NiPixelData(4, 4, m_akTable[m_iDefault], 1);
        // Setting every bit gives full value in all channels, hence opaque white. This works
        // because a default is always an uncompressed RGB format; in a palettized one 0xFF would
        // be a palette index.
        std::memset(m_spWhite->GetPixels(), 0xFF, m_spWhite->GetSizeInBytes(0));
    }
    return true;
}

// The compressed formats are not counted, even though DXT3 and DXT5 can carry alpha.
bool NiDX7TextureFormats::HasAlphaFormats() const
{
    return m_abPresent[FORMAT_1555] || m_abPresent[FORMAT_4444] || m_abPresent[FORMAT_8888];
}

bool NiDX7TextureFormats::IsSupported(const NiPixelFormat& kFormat) const
{
    for (const NiPixelFormat& kFound : m_kFound)
    {
        if (kFound == kFormat)
            return true;
    }
    return false;
}

const NiPixelFormat* NiDX7TextureFormats::FirstOf(const unsigned int* puiOrder, unsigned int uiCount) const
{
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        if (const NiPixelFormat* pkFormat = Get(puiOrder[i]))
            return pkFormat;
    }
    return nullptr;
}

// Settles the layout first, then walks a preference row picked by layout and alpha value. With the
// default layout on a 16-bit display and alpha value 1, the row is 1555, 4444, 8888; a device
// lacking 1555 but having 4444 yields 4444. The rows for alpha values 1 and 2 hold no opaque
// format, so null is possible even when 565 exists.
const NiPixelFormat* NiDX7TextureFormats::FindClosest(const NiTextureFormatPrefs& kPrefs, bool bDeepDisplay) const
{
    unsigned int uiLayout = kPrefs.m_ePixelLayout;
    const unsigned int uiAlpha = kPrefs.m_eAlphaFormat;
    if (uiLayout == NiTextureFormatPrefs::PIX_DEFAULT)
        uiLayout = bDeepDisplay ? NiTextureFormatPrefs::TRUE_COLOR_32 : NiTextureFormatPrefs::HIGH_COLOR_16;
    if (uiLayout == NiTextureFormatPrefs::PALETTIZED_8 && (uiAlpha == 0 || uiAlpha == 3) && Get(FORMAT_PAL8))
        return Get(FORMAT_PAL8);
    if (uiLayout > NiTextureFormatPrefs::COMPRESSED)
        return nullptr;
    // A palettized request that found no palette format is treated like a compressed one. If the
    // DXT format for the alpha value is absent too, both fall back to the 16-bit order.
    if (uiLayout == NiTextureFormatPrefs::PALETTIZED_8 || uiLayout == NiTextureFormatPrefs::COMPRESSED)
    {
        if ((uiAlpha == 0 || uiAlpha == 1) && Get(FORMAT_DXT1))
            return Get(FORMAT_DXT1);
        if (uiAlpha == 2 && Get(FORMAT_DXT3))
            return Get(FORMAT_DXT3);
        uiLayout = NiTextureFormatPrefs::HIGH_COLOR_16;
    }
    static const unsigned int s_aauiHigh[3][6] = {
        {FORMAT_555, FORMAT_565, FORMAT_888, FORMAT_8888, FORMAT_1555, FORMAT_4444},
        {FORMAT_1555, FORMAT_4444, FORMAT_8888},
        {FORMAT_4444, FORMAT_8888}};
    static const unsigned int s_aauiTrue[3][6] = {
        {FORMAT_888, FORMAT_8888, FORMAT_555, FORMAT_565, FORMAT_1555, FORMAT_4444},
        {FORMAT_8888, FORMAT_1555, FORMAT_4444},
        {FORMAT_8888, FORMAT_4444}};
    // Rows shorter than six are filled up with zeros, and 0 is FORMAT_555. Without these counts a
    // request for alpha could end in an opaque format.
    static const unsigned int s_auiCounts[3] = {6, 3, 2};
    // Guards the row index; alpha value 3 is served only by the palettized case above.
    if (uiAlpha > 2)
        return nullptr;
    const unsigned int* puiOrder =
        uiLayout == NiTextureFormatPrefs::TRUE_COLOR_32 ? s_aauiTrue[uiAlpha] : s_aauiHigh[uiAlpha];
    return FirstOf(puiOrder, s_auiCounts[uiAlpha]);
}

unsigned int NiDX7TextureFormats::IndexOf(const NiPixelFormat& kFormat) const
{
    for (unsigned int i = 0; i < TABLE_SIZE; ++i)
    {
        if (m_abPresent[i] && m_akTable[i] == kFormat)
            return i;
    }
    return NO_TEXTURE;
}

// Collects candidates from best to worst, then returns the first that is both present and
// reachable by conversion. For an RGB image with the default layout on a 16-bit display the order
// is 555, 565, 888, 8888, 1555, 4444.
unsigned int NiDX7TextureFormats::Choose(const NiPixelFormat& kImage, const NiTextureFormatPrefs& kPrefs,
                                         bool bDeepDisplay, bool bMipmapDefault) const
{
    const unsigned int uiKind = kImage.GetFormat();
    const unsigned int uiLayout = kPrefs.m_ePixelLayout;
    const unsigned int uiMipmap = kPrefs.m_eMipMapped;
    const bool bBinary = kPrefs.m_eAlphaFormat == NiTextureFormatPrefs::BINARY;
    if (uiKind > NiPixelFormat::FORMAT_DXT5)
        return NO_TEXTURE;
    // The longest list has nine entries: three compressed, four opaque-first and two alpha
    // formats. Recheck the size when adding candidates, as Add does not test it.
    unsigned int auiOrder[16];
    unsigned int uiCount = 0;
    auto Add = [&](std::initializer_list<unsigned int> kIndices) {
        for (unsigned int uiIndex : kIndices)
            auiOrder[uiCount++] = uiIndex;
    };
    // True puts 32-bit formats ahead of 16-bit ones. An explicit 16-bit request overrides a deep
    // display, and an explicit 32-bit request overrides a shallow one.
    const bool bDeepFirst = (bDeepDisplay && uiLayout != NiTextureFormatPrefs::HIGH_COLOR_16) ||
                            uiLayout == NiTextureFormatPrefs::TRUE_COLOR_32;
    if (uiKind == NiPixelFormat::FORMAT_PAL || uiKind == NiPixelFormat::FORMAT_RGB)
    {
        // With the default layout a palettized image keeps its palette only when it gets no
        // mipmaps; otherwise it goes to the RGB candidates.
        const bool bNoMipmaps = uiMipmap == NiTextureFormatPrefs::NO ||
                                (uiMipmap == NiTextureFormatPrefs::MIP_DEFAULT && !bMipmapDefault);
        if (uiKind == NiPixelFormat::FORMAT_PAL &&
            (uiLayout == NiTextureFormatPrefs::PALETTIZED_8 || (uiLayout == NiTextureFormatPrefs::PIX_DEFAULT && bNoMipmaps)))
            Add({FORMAT_PAL8});
        if (uiLayout == NiTextureFormatPrefs::COMPRESSED)
            Add({FORMAT_DXT1, FORMAT_DXT3, FORMAT_DXT5});
        if (bDeepFirst)
            Add({FORMAT_888, FORMAT_8888, FORMAT_555, FORMAT_565});
        else
            Add({FORMAT_555, FORMAT_565, FORMAT_888, FORMAT_8888});
        Add({FORMAT_1555, FORMAT_4444});
    }
    else
    {
        // Relies on the DXT source kinds running in the same order as the DXT table indices. An
        // index may be added again below, which only repeats a failed test.
        if (uiKind >= NiPixelFormat::FORMAT_DXT1 && uiLayout != NiTextureFormatPrefs::HIGH_COLOR_16 &&
            uiLayout != NiTextureFormatPrefs::TRUE_COLOR_32)
            Add({FORMAT_DXT1 + (uiKind - NiPixelFormat::FORMAT_DXT1)});
        if (uiLayout == NiTextureFormatPrefs::COMPRESSED)
        {
            if (bBinary)
                Add({FORMAT_DXT1, FORMAT_DXT3, FORMAT_DXT5});
            else
                Add({FORMAT_DXT3, FORMAT_DXT5, FORMAT_DXT1});
        }
        if (bDeepFirst)
        {
            if (bBinary)
                Add({FORMAT_8888, FORMAT_1555, FORMAT_4444});
            else
                Add({FORMAT_8888, FORMAT_4444, FORMAT_1555});
        }
        else if (bBinary)
        {
            Add({FORMAT_1555, FORMAT_4444, FORMAT_8888});
        }
        else
        {
            Add({FORMAT_4444, FORMAT_8888, FORMAT_1555});
        }
    }
    // Without a current converter the answer is NO_TEXTURE, even for an image already in a present
    // format.
    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        const NiPixelFormat* pkFormat = Get(auiOrder[i]);
        if (pkFormat && pkConverter && pkConverter->CanConvert(kImage, *pkFormat))
            return auiOrder[i];
    }
    return NO_TEXTURE;
}
