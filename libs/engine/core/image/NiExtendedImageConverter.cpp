/*
 * Finds a reader for an image file, caches what it reads, and converts pixel data between formats.
 * Reading goes by extension through m_kReaders in their stored order, and a reader that accepts
 * the extension but fails on the content passes the turn to the next. ReadImageFile looks in the
 * shared cache under the canonical name first and stores each successful read there.
 * ConvertPixelData is a chain of steps, decompress, mipmaps, bump map, final format, each
 * replacing the working copy and discarding the one before. The preference methods only pick a
 * format and hand out pointers to static objects, which callers must not free.
 */
#include "libs/engine/core/image/NiExtendedImageConverter.h"

#include "libs/engine/core/image/NiBmpFileReader.h"
#include "libs/engine/core/image/NiDdsFileReader.h"
#include "libs/engine/core/image/NiPixelConversion.h"
#include "libs/engine/core/image/NiSgiFileReader.h"
#include "libs/engine/core/image/NiTargaFileReader.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiFullPath.h"

#include <cstring>

// The entries must stay in the order of the enum in the class, since the preference methods index
// the table by those names: RGB565_HIGH is 2 and has to find the 0xF800, 0x7E0, 0x1F entry.
const NiPixelFormat NiExtendedImageConverter::ms_akFormats[FORMAT_TABLE_SIZE] = {
    NiPixelFormat(0x1F, 0x3E0, 0x7C00, 0, 16),
    NiPixelFormat(0x1F, 0x3E0, 0x7C00, 0x8000, 16),
    NiPixelFormat(0xF800, 0x7E0, 0x1F, 0, 16),
    NiPixelFormat(0x7C00, 0x3E0, 0x1F, 0x8000, 16),
    NiPixelFormat(0xF00, 0xF0, 0xF, 0xF000, 16),
    NiPixelFormat(0xFF0000, 0xFF00, 0xFF, 0, 32),
    NiPixelFormat(0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32),
    NiPixelFormat(0xF00, 0xF0, 0xF, 0x7000, 16),
};

namespace
{
enum
{
    MAX_PATH_TEXT = 1024
};

bool IsKind(const NiPixelFormat& k, unsigned int a, unsigned int b)
{
    return k.GetFormat() == static_cast<NiPixelFormat::Format>(a) ||
           k.GetFormat() == static_cast<NiPixelFormat::Format>(b);
}

bool HasBits(const NiPixelFormat& k)
{
    const unsigned int uiBits = k.GetBitsPerPixel();
    return uiBits == 16 || uiBits == 24 || uiBits == 32;
}

// Frees a working copy the converter made (not the source, not the reuse object).
void Discard(const NiPixelData* pkWork, const NiPixelData* pkKeep1, const NiPixelData* pkKeep2)
{
    // An object that something already holds a reference to is left alone; deleting it would leave
    // that holder with a dangling pointer.
    if (pkWork && pkWork != pkKeep1 && pkWork != pkKeep2 && pkWork->GetRefCount() == 0)
        delete pkWork;
}
} // namespace

NiExtendedImageConverter::NiExtendedImageConverter()
{
    // The order matters: where two readers accept the same extension, the earlier one gets the
    // first try. The vector owns the readers.
    m_kReaders.emplace_back(new NiNifPixelReader);
    m_kReaders.emplace_back(new NiTargaFileReader);
    m_kReaders.emplace_back(new NiSgiFileReader);
    m_kReaders.emplace_back(new NiDdsFileReader);
    m_kReaders.emplace_back(new NiBmpFileReader);
}

NiExtendedImageConverter::~NiExtendedImageConverter() = default;

void NiExtendedImageConverter::CanonicalName(const char* pcFileName, char* pcOut, unsigned int uiOutSize)
{
    // When no full path can be formed, the given name itself becomes the key. Clearing the buffer
    // and copying at most uiOutSize - 1 characters keeps it terminated, so uiOutSize must be at
    // least 1. A null name gives an empty text.
    if (!GetNormalizedFullPath(pcFileName, pcOut, uiOutSize, true))
    {
        memset(pcOut, 0, uiOutSize);
        if (pcFileName)
            strncpy(pcOut, pcFileName, uiOutSize - 1);
        NiNormalizePathText(pcOut);
    }
}

bool NiExtendedImageConverter::ReadImageFileInfo(const char* pcFileName, NiPixelFormat& kFormat,
                                                 bool& bMipmap, unsigned int& uiWidth, unsigned int& uiHeight)
{
    const char* pcExtension = GetExtension(pcFileName);
    for (const auto& pkReader : m_kReaders)
    {
        if (!pkReader->CanRead(pcExtension))
            continue;
        // The file is opened anew for each reader tried, so each starts at the first byte. A file
        // that does not open ends the search, as no other reader could do better.
        NiFile kFile(pcFileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE);
        if (!kFile.IsOpen())
            return false;
        if (pkReader->ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap))
            return true;
    }
    return false;
}

NiPixelData* NiExtendedImageConverter::ReadImageFile(const char* pcFileName, NiPixelData* pkReuse)
{
    char acKey[MAX_PATH_TEXT];
    CanonicalName(pcFileName, acKey, sizeof(acKey));
    // Different spellings of one path share an entry through the canonical key. A cached object of
    // another type fails the cast, and the file is then read.
    if (NiPixelData* pkCached = NiDynamicCast<NiPixelData>(m_spCache->Find(acKey)))
        return pkCached;

    const char* pcExtension = GetExtension(pcFileName);
    for (const auto& pkReader : m_kReaders)
    {
        if (!pkReader->CanRead(pcExtension))
            continue;
        NiFile kFile(pcFileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE);
        if (!kFile.IsOpen())
            return nullptr;
        if (NiPixelData* pkPixels = pkReader->ReadFile(kFile, pkReuse))
        {
            // Only successful reads are stored, so a failed file is tried again on the next call.
            m_spCache->Insert(acKey, pkPixels);
            return pkPixels;
        }
    }
    return nullptr;
}

bool NiExtendedImageConverter::CanReadImageFile(const char* pcFileName)
{
    const char* pcExtension = GetExtension(pcFileName);
    for (const auto& pkReader : m_kReaders)
    {
        if (pkReader->CanRead(pcExtension))
        {
            // The first reader that accepts the extension settles the answer; the content is not
            // examined, so ReadImageFile may still fail after a true result.
            NiFile kFile(pcFileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE);
            return kFile.IsOpen();
        }
    }
    return false;
}

bool NiExtendedImageConverter::CanConvert(const NiPixelFormat& kSource, const NiPixelFormat& kDest)
{
    if (kSource == kDest)
        return true;
    // Compressed formats are reached only by the identity test above, as nothing here compresses.
    if (kDest.IsCompressed())
        return false;
    // A 24-bit destination must have green in the middle byte, with red and blue in the outer two
    // in either order.
    if (kDest.GetBitsPerPixel() == 24 &&
        !(kDest.GetMask(1) == 0xFF00 && ((kDest.GetMask(0) == 0xFF && kDest.GetMask(2) == 0xFF0000) ||
                                         (kDest.GetMask(0) == 0xFF0000 && kDest.GetMask(2) == 0xFF))))
        return false;
    if (kSource.IsPalettized())
    {
        if (IsKind(kDest, NiPixelFormat::FORMAT_RGB, NiPixelFormat::FORMAT_RGBA))
            return HasBits(kDest);
        return kDest == NiPixelFormat::PAL8 || kDest == NiPixelFormat::PALA8;
    }
    // Full colour and DXT sources may become colour or bump formats, while the bump sources tested
    // next stay among bump formats.
    if (kSource == NiPixelFormat::RGB24 || kSource == NiPixelFormat::RGBA32 || kSource.IsCompressed())
        return (IsKind(kDest, NiPixelFormat::FORMAT_RGB, NiPixelFormat::FORMAT_RGBA) ||
                IsKind(kDest, NiPixelFormat::FORMAT_BUMP, NiPixelFormat::FORMAT_BUMPLUMA)) &&
               HasBits(kDest);
    if (kSource == NiPixelFormat::BUMP16 || kSource == NiPixelFormat::BUMPLUMA32)
        return IsKind(kDest, NiPixelFormat::FORMAT_BUMP, NiPixelFormat::FORMAT_BUMPLUMA) && HasBits(kDest);
    if (kSource == NiPixelFormat::RGBA16 || kSource == NiPixelFormat::BGRA16)
        return kDest == NiPixelFormat::RGBA16 || kDest == NiPixelFormat::BGRA16;
    return false;
}

NiPixelData* NiExtendedImageConverter::ConvertPixelData(const NiPixelData& kSource,
                                                        const NiPixelFormat& kDest, NiPixelData* pkReuse,
                                                        bool bMipmaps)
{
    // pkWork is the current stage of the image. It starts as the caller's source, which Discard is
    // told to keep at every step.
    const NiPixelData* pkWork = &kSource;
    if (kSource.GetPixelFormat().IsCompressed() && kDest.GetFormat() != kSource.GetPixelFormat().GetFormat())
    {
        pkWork = m_kDecompressor.Decompress(kSource);
        if (!pkWork)
            return nullptr;
    }
    const NiPixelFormat::Format eKind = kDest.GetFormat();
    const bool bColourOrBump = eKind == NiPixelFormat::FORMAT_RGB || eKind == NiPixelFormat::FORMAT_RGBA ||
                               eKind == NiPixelFormat::FORMAT_BUMP || eKind == NiPixelFormat::FORMAT_BUMPLUMA;
    // A chain is built only when one is asked for and the source has fewer than two levels;
    // palettised and other destinations skip this.
    if (bMipmaps && pkWork->GetNumMipmapLevels() < 2 && bColourOrBump)
    {
        // Without a mipmap chain for this source the conversion goes on without one.
        if (NiPixelData* pkChain = NiPixelConversion::GenerateMipmaps(*pkWork, pkReuse))
        {
            // The generator may hand back its own input, which must then survive as the working
            // copy.
            if (pkChain != pkWork)
                Discard(pkWork, &kSource, pkReuse);
            pkWork = pkChain;
        }
    }
    // The reuse object serves only with the exact format and, if mipmaps are wanted, at least two
    // levels. If it already is the working copy, nothing is left to convert; if the conversion
    // into it fails, a new object is tried below.
    if (pkReuse && pkReuse->GetPixelFormat() == kDest && (pkReuse->GetNumMipmapLevels() >= 2 || !bMipmaps) &&
        (pkReuse == pkWork || NiPixelConversion::ConvertLevels(*pkReuse, *pkWork, -1)))
    {
        Discard(pkWork, &kSource, pkReuse);
        return pkReuse;
    }
    if (eKind == NiPixelFormat::FORMAT_BUMP || eKind == NiPixelFormat::FORMAT_BUMPLUMA)
    {
        // The bump map is made before its input is discarded, and from here on it is the working
        // copy.
        NiPixelData* pkBump = NiPixelConversion::GenerateBumpMap(*pkWork, kDest);
        Discard(pkWork, &kSource, pkReuse);
        if (!pkBump)
            return nullptr;
        pkWork = pkBump;
    }
    NiPixelData* pkResult =
        new NiPixelData(pkWork->GetWidth(0), pkWork->GetHeight(0), kDest, pkWork->GetNumMipmapLevels());
    const bool bDone = NiPixelConversion::ConvertLevels(*pkResult, *pkWork, -1);
    // The working copy is the input of ConvertLevels, so it can go only after that call. On
    // failure the new result is deleted as well, and the caller gets null.
    Discard(pkWork, &kSource, pkReuse);
    if (!bDone)
    {
        delete pkResult;
        return nullptr;
    }
    return pkResult;
}

bool NiExtendedImageConverter::ConvertLevels(NiPixelData& kDest, const NiPixelData& kSource, int iLevel)
{
    return NiPixelConversion::ConvertLevels(kDest, kSource, iLevel);
}

const NiPixelFormat* NiExtendedImageConverter::GetFormatForPrefsA(const NiTextureFormatPrefs& kPrefs,
                                                                  bool bAlpha)
{
    // Alpha counts only if the preferences also want it: with NONE, a 32-bit layout gives RGB24
    // even for an image with alpha. Layouts not listed give null.
    const bool bWithAlpha = bAlpha && kPrefs.m_eAlphaFormat != NiTextureFormatPrefs::NONE;
    switch (kPrefs.m_ePixelLayout)
    {
        case NiTextureFormatPrefs::PALETTIZED_8:
            return bWithAlpha ? &NiPixelFormat::PALA8 : &NiPixelFormat::PAL8;
        case NiTextureFormatPrefs::HIGH_COLOR_16:
            return &ms_akFormats[bWithAlpha ? ARGB1555_LOW : RGB555_LOW];
        case NiTextureFormatPrefs::TRUE_COLOR_32:
        case NiTextureFormatPrefs::PIX_DEFAULT:
            return bWithAlpha ? &NiPixelFormat::RGBA32 : &NiPixelFormat::RGB24;
        default: return nullptr;
    }
}

const NiPixelFormat* NiExtendedImageConverter::GetFormatForPrefsB(const NiTextureFormatPrefs& kPrefs,
                                                                  bool bAlpha)
{
    switch (kPrefs.m_ePixelLayout)
    {
        case NiTextureFormatPrefs::PALETTIZED_8: return bAlpha ? &NiPixelFormat::PALA8 : &NiPixelFormat::PAL8;
        case NiTextureFormatPrefs::HIGH_COLOR_16:
        case NiTextureFormatPrefs::COMPRESSED:
            // Compressed layouts share the 16-bit choice: 5-6-5 without alpha, one alpha bit for
            // BINARY, four for other alpha settings.
            if (!bAlpha)
                return &ms_akFormats[RGB565_HIGH];
            return &ms_akFormats[kPrefs.m_eAlphaFormat == NiTextureFormatPrefs::BINARY ? ARGB1555_HIGH
                                                                                       : ARGB4444_HIGH];
        case NiTextureFormatPrefs::TRUE_COLOR_32:
        case NiTextureFormatPrefs::BUMPMAP:
        case NiTextureFormatPrefs::PIX_DEFAULT: return &ms_akFormats[bAlpha ? ARGB8888_HIGH : XRGB8888_HIGH];
        default: return nullptr;
    }
}

const NiPixelFormat* NiExtendedImageConverter::GetFormatForPrefsC(const NiTextureFormatPrefs& kPrefs,
                                                                  bool bAlpha)
{
    switch (kPrefs.m_ePixelLayout)
    {
        // The palettised choice ignores bAlpha here, unlike in the two methods above.
        case NiTextureFormatPrefs::PALETTIZED_8: return &NiPixelFormat::PAL8;
        case NiTextureFormatPrefs::HIGH_COLOR_16: return &ms_akFormats[bAlpha ? A3RGB4444_HIGH : RGB565_HIGH];
        case NiTextureFormatPrefs::TRUE_COLOR_32:
        case NiTextureFormatPrefs::PIX_DEFAULT:
            return bAlpha ? &NiPixelFormat::RGBA32 : &NiPixelFormat::RGB24;
        default: return nullptr;
    }
}
