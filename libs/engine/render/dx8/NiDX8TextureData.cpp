/*
 * Builds and refreshes the Direct3D textures behind the engine's textures. The manager looks up
 * the data object attached to a texture, creates source data on first use and updates it later if
 * the texture is not static. Source data picks a device format from a preference list, converts
 * the pixels to it and copies the mipmap levels into a managed texture; stored revision numbers
 * tell a later update whether there is work to do. Rendered data instead makes a render-target
 * texture with a depth surface, outside the manager. Both creators attach their result to the
 * engine texture as the last step.
 */
#include "libs/engine/render/dx8/NiDX8TextureData.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/texture/NiPalette.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/core/texture/NiSourceCubeMap.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx8/NiDX8CubeMapData.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/foundation/log/c_xni_log.h"

#include <cstring>

using namespace NiD3D;

namespace
{
struct ResultName
{
    std::uint32_t m_uiCode;
    const char* m_pcName;
};

const ResultName kResultNames[] = {
    {0x80004005u, "E_FAIL"},
    {0x8007000Eu, "E_OUTOFMEMORY"},
    {0x80070057u, "E_INVALIDARG"},
    {0x8876017Cu, "D3DERR_OUTOFVIDEOMEMORY"},
    {0x88760818u, "D3DERR_WRONGTEXTUREFORMAT"},
    {0x88760819u, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {0x8876081Au, "D3DERR_UNSUPPORTEDCOLORARG"},
    {0x8876081Bu, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {0x8876081Cu, "D3DERR_UNSUPPORTEDALPHAARG"},
    {0x8876081Du, "D3DERR_TOOMANYOPERATIONS"},
    {0x8876081Eu, "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {0x8876081Fu, "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {0x88760821u, "D3DERR_CONFLICTINGRENDERSTATE"},
    {0x88760822u, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {0x88760826u, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {0x88760827u, "D3DERR_DRIVERINTERNALERROR"},
    {0x88760866u, "D3DERR_NOTFOUND"},
    {0x88760867u, "D3DERR_MOREDATA"},
    {0x88760868u, "D3DERR_DEVICELOST"},
    {0x88760869u, "D3DERR_DEVICENOTRESET"},
    {0x8876086Au, "D3DERR_NOTAVAILABLE"},
    {0x8876086Bu, "D3DERR_INVALIDDEVICE"},
    {0x8876086Cu, "D3DERR_INVALIDCALL"},
};

bool IsPowerOfTwo(unsigned int uiValue)
{
    // Subtracting 1 and masking clears the lowest set bit, which leaves 0 for a power of two: 64 &
    // 63 is 0, but 96 & 95 is 64. Zero would pass that test and is refused separately.
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}

// The first entry of the list that is present and reachable by the current converter.
const NiDX8PixelFormat* FirstConvertible(const NiPixelFormat& kSource, NiDX8PixelFormat* const apkTable[],
                                         const unsigned int* puiList, unsigned int uiCount)
{
    // Without a current converter no entry qualifies; the null result then makes Create use the
    // renderer's default pixels.
    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        const NiDX8PixelFormat* pkEntry = apkTable[puiList[i]];
        if (pkEntry && pkConverter && pkConverter->CanConvert(kSource, *pkEntry))
            return pkEntry;
    }
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Base

NiDX8TextureData::NiDX8TextureData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer)
    : m_pkTexture(pkTexture)
    , m_pkRenderer(pkRenderer)
    , m_uiWidth(0)
    , m_uiHeight(0)
    , m_uiLevels(0)
    , m_pkDeviceTexture(nullptr)
{
}

NiDX8TextureData::~NiDX8TextureData()
{
    // This object holds the reference that came with the texture's creation and gives it back
    // here.
    if (m_pkDeviceTexture)
        m_pkDeviceTexture->Release();
}

const char* NiDX8TextureData::GetResultName(Result hr)
{
    for (const ResultName& kName : kResultNames)
    {
        // The table writes its codes as unsigned hex, so they are cast to the type of hr before
        // comparing.
        if (static_cast<Result>(kName.m_uiCode) == hr)
            return kName.m_pcName;
    }
    return "UNKNOWN!";
}

bool NiDX8TextureData::CopyDataToSurface(const NiPixelData& kPixels, unsigned int uiLevel,
                                         NiDX8Surface* pkSurface)
{
    SurfaceDesc kDesc = {};
    if (Failed(pkSurface->GetDesc(kDesc)))
        return false;
    LockedRect kLocked = {};
    if (Failed(pkSurface->LockRect(kLocked, nullptr, 0)) || !kLocked.pBits)
        return false;
    const unsigned char* pucSource = kPixels.GetPixels() + kPixels.GetOffset(uiLevel);
    // The size of a level is the distance to the next level's offset, so the pixel data must also
    // answer an offset one past its last level.
    const unsigned int uiLevelBytes = kPixels.GetOffset(uiLevel + 1) - kPixels.GetOffset(uiLevel);
    const unsigned int uiRow = kPixels.GetWidth(uiLevel) * kPixels.GetPixelStride();
    unsigned char* pucDest = static_cast<unsigned char*>(kLocked.pBits);
    // With equal pitch the level is one contiguous block. Compressed data also goes in one piece,
    // because it is stored in blocks of texels and width times stride does not describe its rows.
    if (static_cast<unsigned int>(kLocked.Pitch) == uiRow || kPixels.GetPixelFormat().IsCompressed())
    {
        std::memcpy(pucDest, pucSource, uiLevelBytes);
    }
    else
    {
        // Only the rows both sides hold are copied.
        unsigned int uiRows =
            kDesc.Height < kPixels.GetHeight(uiLevel) ? kDesc.Height : kPixels.GetHeight(uiLevel);
        const unsigned int uiCopy = uiRow < static_cast<unsigned int>(kLocked.Pitch) ? uiRow : kLocked.Pitch;
        // Each side advances by its own row size. With a 4-byte source row and a pitch of 8, row 1
        // is read from offset 4 and written at offset 8, and the 4 padding bytes stay untouched.
        for (unsigned int uiY = 0; uiY < uiRows; ++uiY)
            std::memcpy(pucDest + uiY * kLocked.Pitch, pucSource + uiY * uiRow, uiCopy);
    }
    pkSurface->UnlockRect();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Source textures

NiDX8SourceTextureData::NiDX8SourceTextureData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer)
    : NiDX8TextureData(pkTexture, pkRenderer)
    , m_bMipmapped(false)
    , m_uiTotalBytes(0)
    , m_uiPaletteRevision(0)
    , m_uiPixelRevision(0)
{
}

NiDX8SourceTextureData::~NiDX8SourceTextureData() = default;

NiPalette* NiDX8SourceTextureData::GetPalette() const
{
    return m_spPalette;
}

NiPixelData* NiDX8SourceTextureData::ReadFile(const char* pcFile)
{
    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    return pkConverter ? pkConverter->ReadImageFile(pcFile, nullptr) : nullptr;
}

NiPixelData* NiDX8SourceTextureData::ReadPixels(NiSourceTexture* pkTexture)
{
    // The resolved name takes precedence over the plain one. Once a file is named, the result of
    // reading it is returned as it is, without falling back to the pixels the texture holds.
    const char* pcFile =
        pkTexture->GetResolvedFileName() ? pkTexture->GetResolvedFileName() : pkTexture->GetFileName();
    if (pcFile && pcFile[0])
        return ReadFile(pcFile);
    return pkTexture->GetSourcePixelData();
}

// The numbers in the lists are indices into apkTable, best choice first. The layout preference,
// the source's kind and its alpha preference only set the order; FirstConvertible then takes the
// first entry that exists and can be converted to.
const NiDX8PixelFormat* NiDX8SourceTextureData::ChooseTextureFormat(const NiPixelFormat& kSource,
                                                                    const NiTextureFormatPrefs& kPrefs,
                                                                    NiDX8PixelFormat* const apkTable[])
{
    const unsigned int uiLayout = kPrefs.m_ePixelLayout;
    const bool bBinaryAlpha = kPrefs.m_eAlphaFormat == NiTextureFormatPrefs::BINARY;
    // Add does not check the bound, so a list must stay within 16 entries. The longest is the
    // compressed layout for an RGB or palette source, with 3 + 4 + 2 = 9.
    unsigned int auiList[16];
    unsigned int uiCount = 0;
    auto Add = [&](std::initializer_list<unsigned int> kEntries)
    {
        for (unsigned int uiEntry : kEntries)
            auiList[uiCount++] = uiEntry;
    };
    const unsigned int uiKind = kSource.GetFormat();

    // The bump layout is settled before the source's kind is looked at, so even a plain colour
    // source is matched against entries 11 to 13 only.
    if (uiLayout == NiTextureFormatPrefs::BUMPMAP)
    {
        if (uiKind == NiPixelFormat::FORMAT_RGBA || uiKind == NiPixelFormat::FORMAT_BUMPLUMA)
            Add({13, 12, 11});
        else
            Add({11, 13, 12});
        return FirstConvertible(kSource, apkTable, auiList, uiCount);
    }

    switch (uiKind)
    {
        case NiPixelFormat::FORMAT_RGB:
        case NiPixelFormat::FORMAT_PAL:
            // Calls to Add accumulate: the compressed entries go in front and the others stay as
            // fallbacks, giving 8, 9, 10, 2, 5, 1, 0, 3, 4.
            if (uiLayout == NiTextureFormatPrefs::COMPRESSED)
                Add({8, 9, 10});
            if (uiLayout == NiTextureFormatPrefs::HIGH_COLOR_16)
                Add({1, 0, 2, 5});
            else
                Add({2, 5, 1, 0});
            Add({3, 4});
            break;
        case NiPixelFormat::FORMAT_DXT1:
        case NiPixelFormat::FORMAT_DXT3:
        case NiPixelFormat::FORMAT_DXT5:
            // Unless 16 or 32 bits are asked for, a compressed source first tries the entry of its
            // own kind. The sum relies on the DXT1, DXT3 and DXT5 enumerators being consecutive,
            // in step with entries 8, 9 and 10.
            if (uiLayout != NiTextureFormatPrefs::HIGH_COLOR_16 &&
                uiLayout != NiTextureFormatPrefs::TRUE_COLOR_32)
                Add({8 + (uiKind - NiPixelFormat::FORMAT_DXT1)});
            // then as a source with alpha
            [[fallthrough]];
        case NiPixelFormat::FORMAT_RGBA:
        case NiPixelFormat::FORMAT_PALALPHA:
            if (uiLayout == NiTextureFormatPrefs::COMPRESSED)
            {
                // After a compressed source this can list an entry twice, which only repeats the
                // same test. DXT5 with the compressed layout and no binary alpha gives 10, 9, 10,
                // 8, 5, 4, 3.
                if (bBinaryAlpha)
                    Add({8, 9, 10});
                else
                    Add({9, 10, 8});
            }
            if (uiLayout != NiTextureFormatPrefs::HIGH_COLOR_16)
            {
                Add({5});
                if (bBinaryAlpha)
                    Add({3, 4});
                else
                    Add({4, 3});
            }
            else if (bBinaryAlpha)
            {
                Add({3, 4, 5});
            }
            else
            {
                Add({4, 5, 3});
            }
            break;
        case NiPixelFormat::FORMAT_BUMP: Add({11, 13, 12}); break;
        case NiPixelFormat::FORMAT_BUMPLUMA: Add({12, 13, 11}); break;
        // A kind without a list has no format, which Create answers with the default pixels.
        default: return nullptr;
    }
    return FirstConvertible(kSource, apkTable, auiList, uiCount);
}

NiDX8SourceTextureData* NiDX8SourceTextureData::Create(NiSourceTexture* pkTexture, NiDX8Renderer* pkRenderer)
{
    NiPixelDataPtr spPixels = ReadPixels(pkTexture);
    const NiDX8PixelFormat* pkFormat = nullptr;
    NiDX8PixelFormat* const* apkTable = pkRenderer->GetTextureFormats(NiDX8Renderer::TABLE_TEXTURE);
    if (spPixels)
    {
        // Only sizes that are powers of two go on to the choice of a format; others leave pkFormat
        // null and end in the default branch below.
        if (IsPowerOfTwo(spPixels->GetWidth()) && IsPowerOfTwo(spPixels->GetHeight()))
        {
            pkFormat = ChooseTextureFormat(spPixels->GetPixelFormat(), pkTexture->GetFormatPrefs(), apkTable);
        }
        else
        {
            xni_error_msg(" %s(%d) : warning : texture \"%s\" is %u x %u, not a power of two: drawn white\n",
                          __FILE__, __LINE__, pkTexture->GetFileName() ? pkTexture->GetFileName() : "",
                          spPixels->GetWidth(), spPixels->GetHeight());
        }
    }
    // Missing pixels, an unsuitable size and an unreachable format all end here. Pixels and format
    // are replaced together, since the default format belongs to the default pixels.
    if (!pkFormat)
    {
        spPixels = pkRenderer->GetDefaultPixelData(NiDX8Renderer::TABLE_TEXTURE);
        pkFormat = pkRenderer->GetDefaultFormat(NiDX8Renderer::TABLE_TEXTURE);
    }
    if (!spPixels || !pkFormat)
        return nullptr;

    NiDX8SourceTextureData* pkData = new NiDX8SourceTextureData(pkTexture, pkRenderer);
    // Update compares this with the revision of the texture's own pixel data to see whether a new
    // conversion is due.
    pkData->m_uiPixelRevision = spPixels->GetRevisionID();
    pkData->m_kFormat = *pkFormat;
    pkData->m_uiWidth = spPixels->GetWidth();
    pkData->m_uiHeight = spPixels->GetHeight();
    const unsigned int uiMip = pkTexture->GetFormatPrefs().m_eMipMapped;
    // YES forces mipmaps, MIP_DEFAULT leaves the decision to the renderer, and another setting
    // means none. The flag is kept so that Update converts in the same way.
    pkData->m_bMipmapped = uiMip == NiTextureFormatPrefs::YES ||
                           (uiMip == NiTextureFormatPrefs::MIP_DEFAULT && pkRenderer->GetMipmapDefault());

    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    NiPixelDataPtr spConverted =
        pkConverter ? pkConverter->ConvertPixelData(*spPixels, *pkFormat, nullptr, pkData->m_bMipmapped)
                    : nullptr;
    // A failed conversion or device texture does not stop the creation: the data object is still
    // attached, just without a device texture, and later calls find it instead of starting over.
    if (spConverted)
    {
        pkData->m_uiLevels = spConverted->GetNumMipmapLevels();
        NiDX8DeviceTexture* pkDeviceTexture = nullptr;
        // The level count comes from the converted pixels, so CopyLevels has a source for each
        // level. In the managed pool Direct3D keeps a system-memory copy, and the texture survives
        // a device reset.
        const Result hr = pkRenderer->GetDevice()->CreateTexture(
            pkData->m_uiWidth, pkData->m_uiHeight, pkData->m_uiLevels, 0, pkFormat->GetD3DFormat(),
            POOL_MANAGED, pkDeviceTexture);
        if (Succeeded(hr) && pkDeviceTexture)
        {
            pkData->m_pkDeviceTexture = pkDeviceTexture;
            pkData->CopyLevels(*spConverted);
        }
        else
        {
            xni_error_msg(
                " %s(%d) : warning : NiDX8SourceTextureData::CreateSurf> Failed CreateImageSurface - %s\n",
                __FILE__, __LINE__, GetResultName(hr));
        }
        pkData->m_uiTotalBytes = spConverted->GetTotalSizeInBytes();
    }
    else
    {
        xni_error_msg(" %s(%d) : warning : texture \"%s\" could not be converted to %s\n", __FILE__, __LINE__,
                      pkTexture->GetFileName() ? pkTexture->GetFileName() : "",
                      NiDX8PixelFormat::GetFormatName(pkFormat->GetD3DFormat()));
    }
    // The palette is taken from the unconverted pixels, because the converted ones have its
    // colours already worked in. Update needs the object and its revision to notice a change.
    pkData->m_spPalette = spPixels->GetPalette();
    pkData->m_uiPaletteRevision = pkData->m_spPalette ? pkData->m_spPalette->GetRevisionID() : 0;
    pkTexture->AddRendererData(pkData);
    return pkData;
}

// The converted pixels must have at least m_uiLevels levels of the device texture's size. Create
// takes the count from them, and Update checks it first.
void NiDX8SourceTextureData::CopyLevels(const NiPixelData& kConverted)
{
    for (unsigned int uiLevel = 0; uiLevel < m_uiLevels; ++uiLevel)
    {
        NiDX8Surface* pkSurface = nullptr;
        const Result hr = m_pkDeviceTexture->GetSurfaceLevel(uiLevel, pkSurface);
        if (Failed(hr) || !pkSurface)
        {
            xni_error_msg(
                " %s(%d) : warning : NiDX8SourceTextureData::CopyDataToSurface> Failed GetSurfaceLevel "
                "(%u)- %s\n",
                __FILE__, __LINE__, uiLevel, GetResultName(hr));
            // One unreachable level gives up the whole texture, so a partly filled one is not
            // drawn. The pointer is cleared because the destructor would otherwise release it a
            // second time.
            m_pkDeviceTexture->Release();
            m_pkDeviceTexture = nullptr;
            return;
        }
        CopyDataToSurface(kConverted, uiLevel, pkSurface);
        // GetSurfaceLevel hands out a reference of its own, which has to be returned for each
        // level.
        pkSurface->Release();
    }
}

void NiDX8SourceTextureData::Update()
{
    NiSourceTexture* pkSource = static_cast<NiSourceTexture*>(m_pkTexture);
    // Only pixels held by the texture are considered; a file is not read again. Without such
    // pixels the device texture keeps its present contents.
    NiPixelData* pkPixels = pkSource->GetSourcePixelData();
    if (!pkPixels || !m_pkDeviceTexture)
        return;
    bool bPaletteChanged = false;
    NiPalette* pkPalette = pkPixels->GetPalette();
    // Either another palette object or a new revision of the same one counts as a change. Since
    // the smart pointer keeps the old palette alive, a new palette cannot turn up at the same
    // address and be mistaken for it.
    if (pkPalette != m_spPalette || (pkPalette && pkPalette->GetRevisionID() != m_uiPaletteRevision))
    {
        m_spPalette = pkPalette;
        m_uiPaletteRevision = pkPalette ? pkPalette->GetRevisionID() : 0;
        bPaletteChanged = true;
    }
    // A changed palette forces a conversion even when the pixel revision is the same, as the
    // indices then stand for other colours.
    if (!bPaletteChanged && pkPixels->GetRevisionID() == m_uiPixelRevision)
        return;
    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    NiPixelDataPtr spConverted =
        pkConverter ? pkConverter->ConvertPixelData(*pkPixels, m_kFormat, nullptr, m_bMipmapped) : nullptr;
    // The revision is stored before the result is judged, so pixels that cannot be used are not
    // converted again on each call, only after their next change.
    m_uiPixelRevision = pkPixels->GetRevisionID();
    // The device texture's size and level count are fixed at creation. A result that does not fit
    // is dropped and the old image stays; surplus levels are accepted and ignored.
    if (!spConverted || spConverted->GetWidth() != m_uiWidth || spConverted->GetHeight() != m_uiHeight ||
        spConverted->GetNumMipmapLevels() < m_uiLevels)
        return;
    CopyLevels(*spConverted);
}

// ---------------------------------------------------------------------------------------------
// Rendered textures

NiDX8RenderedTextureData::NiDX8RenderedTextureData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer)
    : NiDX8TextureData(pkTexture, pkRenderer)
{
    m_kTarget.m_uiTextureTarget = 1;
}

NiDX8RenderedTextureData::~NiDX8RenderedTextureData()
{
    // The renderer must let go of this target first: it holds a pointer to m_kTarget, which
    // disappears with this object, and the surfaces are released just below.
    if (m_pkRenderer->GetCurrentTarget() == &m_kTarget)
        m_pkRenderer->SetRenderTarget(nullptr);
    if (m_kTarget.m_pkColor)
        m_kTarget.m_pkColor->Release();
    if (m_kTarget.m_pkDepth)
        m_kTarget.m_pkDepth->Release();
    m_pkRenderer->RemoveRenderedTexture(m_pkTexture, this);
}

const NiDX8PixelFormat* NiDX8RenderedTextureData::ChooseRenderTargetFormat(const NiTextureFormatPrefs& kPrefs,
                                                                           NiDX8PixelFormat* const apkTable[])
{
    // Eight is the exact maximum: two entries for the 16-bit layout plus the six that follow in
    // either case.
    unsigned int auiList[8];
    unsigned int uiCount = 0;
    if (kPrefs.m_ePixelLayout == NiTextureFormatPrefs::HIGH_COLOR_16)
    {
        auiList[uiCount++] = 1;
        auiList[uiCount++] = 0;
    }
    static const unsigned int kWithAlpha[6] = {5, 4, 3, 2, 1, 0};
    static const unsigned int kWithoutAlpha[6] = {2, 5, 1, 0, 4, 3};
    const bool bAlpha = kPrefs.m_eAlphaFormat == NiTextureFormatPrefs::BINARY ||
                        kPrefs.m_eAlphaFormat == NiTextureFormatPrefs::SMOOTH;
    // The full list is added even after the 16-bit entries, so all six are tried in the end. 16
    // bits without alpha gives 1, 0, 2, 5, 1, 0, 4, 3.
    for (unsigned int uiEntry : bAlpha ? kWithAlpha : kWithoutAlpha)
        auiList[uiCount++] = uiEntry;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        // Being in the table is enough here, unlike for source textures, because there are no
        // pixels to convert.
        if (apkTable[auiList[i]])
            return apkTable[auiList[i]];
    }
    return nullptr;
}

NiDX8RenderedTextureData* NiDX8RenderedTextureData::Create(NiRenderedTexture* pkTexture,
                                                           NiDX8Renderer* pkRenderer)
{
    const NiDX8PixelFormat* pkFormat = ChooseRenderTargetFormat(
        pkTexture->GetFormatPrefs(), pkRenderer->GetTextureFormats(NiDX8Renderer::TABLE_RENDER_TEXTURE));
    if (!pkFormat)
        return nullptr;
    NiDX8Device* pkDevice = pkRenderer->GetDevice();
    const unsigned int uiWidth = pkTexture->GetWidth();
    const unsigned int uiHeight = pkTexture->GetHeight();
    NiDX8DeviceTexture* pkDeviceTexture = nullptr;
    // Direct3D accepts render targets only in the default pool, so unlike the managed source
    // textures this one is lost on a device reset.
    Result hr = pkDevice->CreateTexture(uiWidth, uiHeight, 1, USAGE_RENDERTARGET, pkFormat->GetD3DFormat(),
                                        POOL_DEFAULT, pkDeviceTexture);
    if (Failed(hr) || !pkDeviceTexture)
    {
        xni_error_msg(
            " %s(%d) : warning : NiDX8RenderedTextureData::CreateSurf> Failed CreateImageSurface - %s\n",
            __FILE__, __LINE__, GetResultName(hr));
        return nullptr;
    }

    NiDX8RenderedTextureData* pkData = new NiDX8RenderedTextureData(pkTexture, pkRenderer);
    // From here on the data object owns the device texture, and deleting it is all the cleanup a
    // later failure needs.
    pkData->m_pkDeviceTexture = pkDeviceTexture;
    pkData->m_kFormat = *pkFormat;
    pkData->m_uiWidth = uiWidth;
    pkData->m_uiHeight = uiHeight;
    pkData->m_uiLevels = 1;

    unsigned int uiDepthFormat = pkRenderer->GetRenderTargetDepthFormat(pkFormat->GetTableIndex());
    NiDX8Surface* pkCurrentDepth = nullptr;
    // The format of the depth surface bound at this moment takes precedence over the renderer's
    // default for the colour format. The query adds a reference, which is released once the format
    // is read.
    if (Succeeded(pkDevice->GetDepthStencilSurface(pkCurrentDepth)) && pkCurrentDepth)
    {
        SurfaceDesc kDesc = {};
        if (Succeeded(pkCurrentDepth->GetDesc(kDesc)))
            uiDepthFormat = kDesc.Format;
        pkCurrentDepth->Release();
    }
    // With an unknown format the target gets no depth surface of its own.
    if (uiDepthFormat != FMT_UNKNOWN)
        pkDevice->CreateDepthStencilSurface(uiWidth, uiHeight, uiDepthFormat, MULTISAMPLE_NONE,
                                            pkData->m_kTarget.m_pkDepth);

    NiDX8RenderTarget& kTarget = pkData->m_kTarget;
    kTarget.m_uiWidth = uiWidth;
    kTarget.m_uiHeight = uiHeight;
    // The target points to the copy inside the data object, which lives exactly as long as the
    // target itself.
    kTarget.m_pkFormat = &pkData->m_kFormat;
    hr = pkDeviceTexture->GetSurfaceLevel(0, kTarget.m_pkColor);
    if (Failed(hr) || !kTarget.m_pkColor)
    {
        xni_error_msg(" %s(%d) : warning : NiDX8Renderer::CreateRenderedTextureRendererData> FAILED- "
                      "GetSurfaceLevel - %s\n",
                      __FILE__, __LINE__, GetResultName(hr));
        // The pointer is cleared so that the destructor does not release a colour surface after a
        // failed call; it still releases the depth surface and the device texture.
        kTarget.m_pkColor = nullptr;
        delete pkData;
        return nullptr;
    }
    // The data is attached only when complete, so the engine texture never refers to an object
    // deleted on the failure path.
    pkTexture->AddRendererData(pkData);
    return pkData;
}

// ---------------------------------------------------------------------------------------------
// Texture manager

NiDX8TextureManager::NiDX8TextureManager(NiDX8Renderer* pkRenderer)
    : m_pkRenderer(pkRenderer)
{
}

NiDX8DeviceTexture* NiDX8TextureManager::PrepareTexture(NiTexture* pkTexture, bool& bCreated,
                                                        bool& bMipmapped)
{
    bCreated = false;
    bMipmapped = false;
    if (!pkTexture)
        return nullptr;
    NiDX8TextureData* pkData = static_cast<NiDX8TextureData*>(pkTexture->GetRendererData());
    if (!pkData)
    {
        // Only source textures and cube maps can be built on demand. A texture of another type
        // needs its data attached beforehand, or the result is null.
        pkData = CreateSourceData(pkTexture);
        if (!pkData)
            return nullptr;
        bCreated = true;
    }
    else if (NiDX8SourceTextureData* pkSourceData = pkData->AsSourceData())
    {
        // Source data without a device texture goes through Update even if the texture is static,
        // and the caller is told it was created.
        if (!pkSourceData->HasDeviceTexture())
        {
            pkSourceData->Update();
            bCreated = true;
        }
        else if (!IsStatic(pkTexture))
        {
            // Static textures skip this step, so later changes to their pixels do not reach the
            // device.
            pkSourceData->Update();
        }
    }
    bMipmapped = pkData->GetLevelCount() > 1;
    return pkData->GetDeviceTexture();
}

bool NiDX8TextureManager::PrecacheTexture(NiTexture* pkTexture)
{
    NiDX8TextureData* pkData = static_cast<NiDX8TextureData*>(pkTexture->GetRendererData());
    // Success means that a data object exists; as Create can attach one without a device texture,
    // it does not promise that there is something to bind.
    if (!pkData)
        return CreateSourceData(pkTexture) != nullptr;
    if (pkData->AsSourceData())
        return true;
    return pkData->HasDeviceTexture();
}

NiDX8TextureData* NiDX8TextureManager::CreateSourceData(NiTexture* pkTexture)
{
    if (NiSourceCubeMap* pkCube = NiDynamicCast<NiSourceCubeMap>(pkTexture))
        return NiDX8SourceCubeMapData::Create(pkCube, m_pkRenderer);
    if (NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture))
        return NiDX8SourceTextureData::Create(pkSource, m_pkRenderer);
    return nullptr;
}

bool NiDX8TextureManager::IsStatic(NiTexture* pkTexture)
{
    if (NiSourceCubeMap* pkCube = NiDynamicCast<NiSourceCubeMap>(pkTexture))
        return pkCube->GetStatic();
    NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
    // A texture of neither source type counts as static, since it has no source pixels to refresh
    // from.
    return !pkSource || pkSource->GetStatic();
}

unsigned int NiDX8TextureManager::GetFormatKind(NiTexture* pkTexture)
{
    bool bCreated = false;
    bool bMipmapped = false;
    // Called for its side effect of attaching data if there is none yet; the returned device
    // texture is not needed for the format. pkTexture must not be null, as it is read again right
    // after.
    PrepareTexture(pkTexture, bCreated, bMipmapped);
    const NiDX8TextureData* pkData = static_cast<const NiDX8TextureData*>(pkTexture->GetRendererData());
    // The table size lies one past the last valid index and stands for a texture without data.
    return pkData ? pkData->GetPixelFormat().GetTableIndex()
                  : static_cast<unsigned int>(NiDX8PixelFormat::TEX_TABLE_SIZE);
}
