/*
 * Turns a texture into something Direct3D 7 can use, either a filled surface for a source texture
 * or an off-screen frame buffer for a rendered one. For source textures, Create runs Convert,
 * which picks a table format, converts the image and passes it to FillSystemCopy to be written
 * level by level into a system-memory surface. RefreshSystemCopy repeats that when the image or
 * palette revision moves, and raises the data revision. UploadLevels then blits the levels and
 * palette from a system copy to a destination surface. Each data object sits in its texture's
 * renderer-data chain, where Find picks it out by type and renderer.
 */
#include "libs/engine/render/dx7/NiDX7TextureData.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7PaletteData.h"
#include "libs/engine/render/dx7/NiDX7PixelFormat.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/foundation/platform/PlatformProcess.h"

#include <cstring>

using namespace NiDD7;

namespace
{
// A power of two has a single bit set, so clearing the lowest bit leaves nothing: 64 & 63 is 0,
// but 48 & 47 is 32. Zero needs its own test because it would pass the mask.
bool IsPowerOfTwo(unsigned int uiValue)
{
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}

// The resolved file name wins over the plain one, and a null or empty name falls back to the
// pixels held by the texture. May return null, when no converter is set for example, which Convert
// treats as a missing image.
NiPixelData* ReadImage(NiSourceTexture* pkTexture)
{
    const char* pcFile =
        pkTexture->GetResolvedFileName() ? pkTexture->GetResolvedFileName() : pkTexture->GetFileName();
    if (pcFile && pcFile[0])
    {
        NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
        return pkConverter ? pkConverter->ReadImageFile(pcFile, nullptr) : nullptr;
    }
    return pkTexture->GetSourcePixelData();
}

// Search caps for GetAttachedSurface: they select the next smaller mipmap level rather than some
// other attached surface.
const SurfaceCaps kMipmapCaps = {SCAPS_TEXTURE | SCAPS_MIPMAP, 0, 0, 0};
} // namespace

NiDX7SourceTextureData::NiDX7SourceTextureData(NiSourceTexture* pkTexture, NiDX7Renderer* pkRenderer)
    : m_pkTexture(pkTexture)
    , m_pkRenderer(pkRenderer)
    , m_uiFormatIndex(NiDX7TextureFormats::NO_TEXTURE)
    , m_uiWidth(0)
    , m_uiHeight(0)
    , m_bMipmapped(false)
    , m_pkSystemCopy(nullptr)
    , m_uiTotalBytes(0)
    , m_uiSourceRevision(0)
    , m_uiDataRevision(1)
    , m_uiPaletteRevision(0)
    , m_pkDevicePalette(nullptr)
{
    // Slot 0 keeps its default pool of 0, so a slot's m_uiPool equals its index in GetSlot. The
    // data revision starts at 1 while a slot's starts at 0, so an unfilled slot does not look
    // current.
    m_akSlots[0].m_pkOwner = this;
    m_akSlots[1].m_pkOwner = this;
    m_akSlots[1].m_uiPool = 1;
}

NiDX7SourceTextureData::~NiDX7SourceTextureData()
{
    // The renderer is told first, while the slots and the system copy still exist. The device
    // palette is not released here because this class never took a reference to it.
    m_pkRenderer->ForgetTextureData(this);
    if (m_pkSystemCopy)
        m_pkSystemCopy->Release();
}

NiDX7SourceTextureData* NiDX7SourceTextureData::Find(NiTexture* pkTexture, const NiDX7Renderer* pkRenderer)
{
    // The chain can hold data of other kinds or of other renderers, so both the dynamic type and
    // the renderer must match.
    for (NiTextureRendererData* pkData = pkTexture->GetRendererData(); pkData; pkData = pkData->GetNext())
    {
        NiDX7SourceTextureData* pkOurs = dynamic_cast<NiDX7SourceTextureData*>(pkData);
        if (pkOurs && pkOurs->m_pkRenderer == pkRenderer)
            return pkOurs;
    }
    return nullptr;
}

// Calling it again for the same texture and renderer returns the existing object. The result of
// Convert is not passed on, so the data is returned even when no surface could be made, and
// GetSystemCopy may then be null.
NiDX7SourceTextureData* NiDX7SourceTextureData::Create(NiSourceTexture* pkTexture, NiDX7Renderer* pkRenderer)
{
    if (NiDX7SourceTextureData* pkFound = Find(pkTexture, pkRenderer))
        return pkFound;
    NiDX7SourceTextureData* pkData = new NiDX7SourceTextureData(pkTexture, pkRenderer);
    pkTexture->AddRendererData(pkData);
    pkData->Convert();
    return pkData;
}

// Rebuilds everything derived from the image: palette, format, size and system copy. Returns false
// when there is not even a white image, or when the surface cannot be created.
bool NiDX7SourceTextureData::Convert()
{
    const NiDX7TextureFormats& kFormats = m_pkRenderer->GetTextureFormats();
    NiPixelDataPtr spImage = ReadImage(m_pkTexture);
    const NiTextureFormatPrefs& kPrefs = m_pkTexture->GetFormatPrefs();
    unsigned int uiIndex = NiDX7TextureFormats::NO_TEXTURE;
    // A null image or a side such as 48 leaves the index at NO_TEXTURE, which skips the conversion
    // and leads to the white image below.
    if (spImage && IsPowerOfTwo(spImage->GetWidth()) && IsPowerOfTwo(spImage->GetHeight()))
        uiIndex = kFormats.Choose(spImage->GetPixelFormat(), kPrefs, m_pkRenderer->IsDeepDisplay(),
                                  NiDX7Renderer::GetMipmapDefault());
    NiPixelDataPtr spConverted;
    // Cleared first so that a palette from an earlier conversion is not attached to the new
    // surface by FillSystemCopy.
    m_spPalette = nullptr;
    m_pkDevicePalette = nullptr;
    if (uiIndex != NiDX7TextureFormats::NO_TEXTURE)
    {
        m_uiSourceRevision = spImage->GetRevisionID();
        // The palette is kept only when the chosen table format is itself palettised. Its revision
        // is stored so that RefreshSystemCopy can notice later edits.
        if (kFormats.Get(uiIndex)->IsPalettized() && spImage->GetPalette())
        {
            m_spPalette = spImage->GetPalette();
            m_uiPaletteRevision = m_spPalette->GetRevisionID();
            m_pkDevicePalette = NiDX7PaletteData::Synchronize(m_spPalette, m_pkRenderer->GetDirectDraw());
        }
        // YES forces mipmaps, MIP_DEFAULT follows the renderer-wide setting, and any other
        // preference gives none.
        m_bMipmapped = kPrefs.m_eMipMapped == NiTextureFormatPrefs::YES ||
                       (kPrefs.m_eMipMapped == NiTextureFormatPrefs::MIP_DEFAULT && NiDX7Renderer::GetMipmapDefault());
        NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
        spConverted = pkConverter->ConvertPixelData(*spImage, *kFormats.Get(uiIndex), nullptr, m_bMipmapped);
    }
    if (!spConverted)
    {
        // The white stand-in, without mipmaps.
        spConverted = kFormats.GetWhiteImage();
        m_bMipmapped = false;
        if (!spConverted)
            return false;
    }
    m_kFormat = spConverted->GetPixelFormat();
    // Looked up from the converted image, not taken from uiIndex, so that it is also right for the
    // white image.
    m_uiFormatIndex = kFormats.IndexOf(m_kFormat);
    m_uiWidth = spConverted->GetWidth();
    m_uiHeight = spConverted->GetHeight();
    m_uiTotalBytes = spConverted->GetTotalSizeInBytes();
    return FillSystemCopy(*spConverted);
}

// The old surface is released before the new one is made, so pointers obtained earlier from
// GetSystemCopy must not be kept across a conversion.
bool NiDX7SourceTextureData::FillSystemCopy(const NiPixelData& kImage)
{
    if (m_pkSystemCopy)
    {
        m_pkSystemCopy->Release();
        m_pkSystemCopy = nullptr;
    }
    const unsigned int uiLevels = kImage.GetNumMipmapLevels();
    SurfaceDesc kDesc;
    std::memset(&kDesc, 0, sizeof(kDesc));
    kDesc.dwFlags = SD_CAPS | SD_HEIGHT | SD_WIDTH | SD_PIXELFORMAT;
    kDesc.dwWidth = kImage.GetWidth();
    kDesc.dwHeight = kImage.GetHeight();
    kDesc.ddpfPixelFormat = NiDX7PixelFormat::ToDDPF(kImage.GetPixelFormat());
    kDesc.ddsCaps.dwCaps = SCAPS_TEXTURE | SCAPS_SYSTEMMEMORY;
    // Only a real chain is created as a complex surface. A full chain for a 64 x 64 image has 7
    // levels: 64, 32, 16, 8, 4, 2 and 1.
    if (uiLevels >= 2)
    {
        kDesc.dwFlags |= SD_MIPMAPCOUNT;
        kDesc.dwMipMapCount = uiLevels;
        kDesc.ddsCaps.dwCaps |= SCAPS_MIPMAP | SCAPS_COMPLEX;
    }
    NiDX7DDraw* pkDirectDraw = m_pkRenderer->GetDirectDraw();
    if (!pkDirectDraw || Failed(pkDirectDraw->CreateSurface(kDesc, m_pkSystemCopy)) || !m_pkSystemCopy)
    {
        m_pkSystemCopy = nullptr;
        return false;
    }
    if (m_pkDevicePalette)
        m_pkSystemCopy->SetPalette(m_pkDevicePalette);
    NiDX7Surface* pkLevel = m_pkSystemCopy;
    // This extra reference lets the loop release every level in the same way, while m_pkSystemCopy
    // keeps its own.
    pkLevel->AddRef();
    for (unsigned int uiLevel = 0; uiLevel < uiLevels && pkLevel; ++uiLevel)
    {
        SurfaceDesc kLocked;
        std::memset(&kLocked, 0, sizeof(kLocked));
        if (!Failed(pkLevel->Lock(nullptr, kLocked, LOCK_WAIT)) && kLocked.lpSurface)
        {
            const unsigned char* pucSource = kImage.GetPixels() + kImage.GetOffset(uiLevel);
            unsigned char* pucDest = static_cast<unsigned char*>(kLocked.lpSurface);
            // With a pitch, rows are copied one at a time because the surface may pad them: a
            // level 32 pixels wide at 2 bytes each has 64 bytes of data per row, but lPitch may be
            // larger. Without one, the level is copied as a single block.
            if (kLocked.dwFlags & SD_PITCH)
            {
                const unsigned int uiRow = kImage.GetWidth(uiLevel) * kImage.GetPixelStride();
                for (unsigned int uiY = 0; uiY < kImage.GetHeight(uiLevel); ++uiY)
                    std::memcpy(pucDest + static_cast<std::size_t>(uiY) * static_cast<std::size_t>(kLocked.lPitch),
                                pucSource + static_cast<std::size_t>(uiY) * uiRow, uiRow);
            }
            else
            {
                std::memcpy(pucDest, pucSource, kImage.GetSizeInBytes(uiLevel));
            }
            pkLevel->Unlock(nullptr);
        }
        // GetAttachedSurface returns a referenced surface, so the next level is fetched before the
        // current one is released. The last level asks for none.
        NiDX7Surface* pkNext = nullptr;
        if (uiLevel + 1 < uiLevels && Failed(pkLevel->GetAttachedSurface(kMipmapCaps, pkNext)))
            pkNext = nullptr;
        pkLevel->Release();
        pkLevel = pkNext;
    }
    // Still set only when the image reports no levels and the loop never ran.
    if (pkLevel)
        pkLevel->Release();
    return true;
}

// A changed palette forces a conversion even if the pixels are the same. A texture without source
// pixels in memory is never converted again here.
bool NiDX7SourceTextureData::RefreshSystemCopy()
{
    bool bPaletteChanged = false;
    if (m_spPalette)
    {
        // Compared before Convert runs, because Convert overwrites the stored palette revision.
        bPaletteChanged = m_spPalette->GetRevisionID() != m_uiPaletteRevision;
        NiDX7PaletteData::Synchronize(m_spPalette, m_pkRenderer->GetDirectDraw());
    }
    NiPixelData* pkImage = m_pkTexture->GetSourcePixelData();
    if (!pkImage || (pkImage->GetRevisionID() == m_uiSourceRevision && !bPaletteChanged))
        return false;
    if (!Convert())
        return false;
    // Raised only after a successful conversion, so surfaces filled from the older copy can be
    // told apart by their revision.
    ++m_uiDataRevision;
    return true;
}

void NiDX7SourceTextureData::RefreshPalette(NiDX7SurfaceSlot& kSlot)
{
    // Compares palette pointers, not their colours, and skips the call when the surface already
    // holds this one. An empty slot or a texture without a palette is left alone.
    if (kSlot.m_pkSurface && m_pkDevicePalette && kSlot.m_pkPalette != m_pkDevicePalette)
    {
        kSlot.m_pkSurface->SetPalette(m_pkDevicePalette);
        kSlot.m_pkPalette = m_pkDevicePalette;
    }
}

// The caller owns the returned surface and must release it. Null means an absent format, no
// DirectDraw object or a failed creation.
NiDX7Surface* NiDX7SourceTextureData::MakeTestTexture(NiDX7Renderer* pkRenderer, unsigned int uiFormatIndex, int iStage)
{
    const NiPixelFormat* pkFormat = pkRenderer->GetTextureFormats().Get(uiFormatIndex);
    NiDX7DDraw* pkDirectDraw = pkRenderer->GetDirectDraw();
    if (!pkFormat || !pkDirectDraw)
        return nullptr;
    SurfaceDesc kDesc;
    std::memset(&kDesc, 0, sizeof(kDesc));
    kDesc.dwFlags = SD_CAPS | SD_HEIGHT | SD_WIDTH | SD_PIXELFORMAT;
    kDesc.dwWidth = 16;
    kDesc.dwHeight = 16;
    kDesc.ddpfPixelFormat = NiDX7PixelFormat::ToDDPF(*pkFormat);
    // The stage is passed on only when it is 0 or more; -1 leaves the flag unset.
    if (iStage >= 0)
    {
        kDesc.dwFlags |= SD_TEXTURESTAGE;
        kDesc.dwTextureStage = static_cast<std::uint32_t>(iStage);
    }
    const bool bVideoMemory = (pkRenderer->GetDeviceCaps().dwDevCaps & DEVCAPS_TEXTUREVIDEOMEMORY) != 0;
    kDesc.ddsCaps.dwCaps = SCAPS_TEXTURE | (bVideoMemory ? SCAPS_VIDEOMEMORY : SCAPS_SYSTEMMEMORY);
    if (!pkFormat->IsPalettized())
        kDesc.ddsCaps.dwCaps |= SCAPS_MIPMAP | SCAPS_COMPLEX;
    NiDX7Surface* pkSurface = nullptr;
    if (Failed(pkDirectDraw->CreateSurface(kDesc, pkSurface)) || !pkSurface)
        return nullptr;
    // A palettised surface gets an all-zero palette so that it is complete for the probe. The
    // surface holds its own reference, so the local one is released.
    if (pkFormat->IsPalettized())
    {
        const std::uint32_t auiZeros[NiPalette::ENTRIES] = {};
        NiDX7Palette* pkPalette = nullptr;
        if (!Failed(pkDirectDraw->CreatePalette(PCAPS_8BIT | PCAPS_ALLOW256, auiZeros, pkPalette)) && pkPalette)
        {
            pkSurface->SetPalette(pkPalette);
            pkPalette->Release();
        }
    }
    return pkSurface;
}

// Static, and works from the surfaces alone: the palette is read back from the system copy, where
// FillSystemCopy attached it.
void NiDX7SourceTextureData::UploadLevels(NiDX7Surface* pkDestination, NiDX7Surface* pkSystemCopy)
{
    NiDX7Palette* pkPalette = nullptr;
    if (!Failed(pkSystemCopy->GetPalette(pkPalette)) && pkPalette)
    {
        pkDestination->SetPalette(pkPalette);
        pkPalette->Release();
    }
    SurfaceDesc kDestDesc;
    std::memset(&kDestDesc, 0, sizeof(kDestDesc));
    pkDestination->GetSurfaceDesc(kDestDesc);
    NiDX7Surface* pkSource = pkSystemCopy;
    pkSource->AddRef();
    NiDX7Surface* pkDest = pkDestination;
    pkDest->AddRef();
    // Levels wider than the destination were skipped.
    for (;;)
    {
        SurfaceDesc kSourceDesc;
        std::memset(&kSourceDesc, 0, sizeof(kSourceDesc));
        pkSource->GetSurfaceDesc(kSourceDesc);
        // With a source of 256, 128, 64 and so on and a destination 64 wide, two levels are passed
        // over and copying starts at 64. Only widths are compared.
        if (kSourceDesc.dwWidth <= kDestDesc.dwWidth)
            break;
        NiDX7Surface* pkNext = nullptr;
        if (Failed(pkSource->GetAttachedSurface(kMipmapCaps, pkNext)) || !pkNext)
            break;
        pkSource->Release();
        pkSource = pkNext;
    }
    while (pkSource && pkDest)
    {
        Result iResult;
        // The blit is issued without a wait flag, so it is repeated while the device is busy. Any
        // other failure is reported, and the remaining levels are still tried.
        while ((iResult = pkDest->Blt(nullptr, pkSource, nullptr, 0, 0)) == ERR_WASSTILLDRAWING)
        {
        }
        if (Failed(iResult))
            KvPlatform::DebuggerOutput("Texture Upload Failed\n");
        NiDX7Surface* pkNextSource = nullptr;
        NiDX7Surface* pkNextDest = nullptr;
        if (Failed(pkSource->GetAttachedSurface(kMipmapCaps, pkNextSource)))
            pkNextSource = nullptr;
        if (Failed(pkDest->GetAttachedSurface(kMipmapCaps, pkNextDest)))
            pkNextDest = nullptr;
        pkSource->Release();
        pkDest->Release();
        pkSource = pkNextSource;
        pkDest = pkNextDest;
    }
    // The chains may differ in length, and the loop ends with the shorter one. If the destination
    // has one level, the source's second level is still referenced here.
    if (pkSource)
        pkSource->Release();
    if (pkDest)
        pkDest->Release();
}

// Takes over the caller's reference to the frame buffer without adding one; the destructor gives
// it back.
NiDX7RenderedTextureData::NiDX7RenderedTextureData(NiDX7Renderer* pkRenderer, NiDX7FrameBuffer* pkFrameBuffer,
                                                   const NiPixelFormat& kFormat, unsigned int uiWidth,
                                                   unsigned int uiHeight)
    : m_pkRenderer(pkRenderer)
    , m_pkFrameBuffer(pkFrameBuffer)
    , m_kFormat(kFormat)
    , m_uiWidth(uiWidth)
    , m_uiHeight(uiHeight)
{
}

NiDX7RenderedTextureData::~NiDX7RenderedTextureData()
{
    // The renderer must drop its use of the frame buffer before the release, which may destroy it.
    m_pkRenderer->ForgetFrameBuffer(m_pkFrameBuffer);
    m_pkFrameBuffer->Release();
}

NiDX7RenderedTextureData* NiDX7RenderedTextureData::Find(NiTexture* pkTexture, const NiDX7Renderer* pkRenderer)
{
    for (NiTextureRendererData* pkData = pkTexture->GetRendererData(); pkData; pkData = pkData->GetNext())
    {
        NiDX7RenderedTextureData* pkOurs = dynamic_cast<NiDX7RenderedTextureData*>(pkData);
        if (pkOurs && pkOurs->m_pkRenderer == pkRenderer)
            return pkOurs;
    }
    return nullptr;
}

// Null is returned before anything joins the chain, so a failed attempt leaves the texture
// unchanged and a later call can try again.
NiDX7RenderedTextureData* NiDX7RenderedTextureData::Create(NiRenderedTexture* pkTexture, NiDX7Renderer* pkRenderer)
{
    if (NiDX7RenderedTextureData* pkFound = Find(pkTexture, pkRenderer))
        return pkFound;
    const NiDX7TextureFormats& kFormats = pkRenderer->GetTextureFormats();
    // Binary or smooth alpha needs the 8888 format. Otherwise the display depth decides: 888 on a
    // deep display, 565 on any other.
    const unsigned int uiAlpha = pkTexture->GetFormatPrefs().m_eAlphaFormat;
    unsigned int uiIndex = NiDX7TextureFormats::FORMAT_8888;
    if (uiAlpha != NiTextureFormatPrefs::BINARY && uiAlpha != NiTextureFormatPrefs::SMOOTH)
        uiIndex = pkRenderer->IsDeepDisplay() ? NiDX7TextureFormats::FORMAT_888 : NiDX7TextureFormats::FORMAT_565;
    const NiPixelFormat* pkFormat = kFormats.Get(uiIndex);
    NiDX7FrameBuffer* pkDefault = pkRenderer->GetDefaultFrameBuffer();
    if (!pkFormat || !pkDefault)
        return nullptr;
    NiDX7FrameBuffer* pkFrameBuffer = NiDX7FrameBuffer::CreateOffscreen(
        pkDefault->GetDirectDraw(), pkTexture->GetWidth(), pkTexture->GetHeight(), *pkFormat);
    if (!pkFrameBuffer)
        return nullptr;
    // The frame buffer current at this moment decides whether a z-buffer is attached, using the z
    // format already in use. If attaching fails, the new frame buffer is released, since no data
    // object owns it yet.
    if (pkRenderer->GetCurrentFrameBuffer()->GetZBuffer() &&
        !pkFrameBuffer->AttachZBuffer((pkRenderer->GetFlags() & NiDX7Renderer::FLAG_HARDWARE) != 0,
                                      pkRenderer->GetZFormatInUse()))
    {
        pkFrameBuffer->Release();
        return nullptr;
    }
    NiDX7RenderedTextureData* pkData = new NiDX7RenderedTextureData(pkRenderer, pkFrameBuffer, *pkFormat,
                                                                    pkTexture->GetWidth(), pkTexture->GetHeight());
    pkTexture->AddRendererData(pkData);
    return pkData;
}
