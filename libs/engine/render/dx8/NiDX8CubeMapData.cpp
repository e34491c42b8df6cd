/*
 * Builds the device cube textures for source and rendered cube maps and keeps the source ones up
 * to date. For a source cube map, the six faces are read, checked against each other and converted
 * to one device format before a texture is made; the levels are then copied face by face, with a
 * revision number kept for each face. Update compares those numbers and the palette's to decide
 * what to convert again. A rendered cube map starts with no pixels to copy: each face gets a
 * render target over its own surface of the texture, and the references taken there are given back
 * in the destructor.
 */
#include "libs/engine/render/dx8/NiDX8CubeMapData.h"

#include "libs/engine/core/image/NiImageConverter.h"
#include "libs/engine/core/texture/NiPalette.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedCubeMap.h"
#include "libs/engine/core/texture/NiSourceCubeMap.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/foundation/log/c_xni_log.h"

using namespace NiD3D;

namespace
{
// Loops up to this value index the six-element face arrays declared in the header, so the two
// sizes have to stay equal.
const unsigned int FACES = NiSourceCubeMap::FACE_COUNT;

// A power of two has a single bit set, so clearing the lowest set bit leaves nothing: 64 & 63 is
// 0, while 96 & 95 leaves 64. Zero would pass that test too and is ruled out first.
bool IsPowerOfTwo(unsigned int uiValue)
{
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}
} // namespace

NiDX8SourceCubeMapData::NiDX8SourceCubeMapData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer)
    : NiDX8SourceTextureData(pkTexture, pkRenderer)
    , m_auiFaceRevision{}
{
}

NiDX8SourceCubeMapData::~NiDX8SourceCubeMapData() = default;

// A file name takes precedence over pixel data held by the cube map. The result may be null, which
// Create treats as a failure of the whole cube.
NiPixelData* NiDX8SourceCubeMapData::ReadFace(const NiSourceCubeMap& kCube, unsigned int uiFace)
{
    const char* pcFile = kCube.GetFaceFileName(uiFace);
    return pcFile ? ReadFile(pcFile) : kCube.GetFacePixelData(uiFace);
}

NiDX8SourceCubeMapData* NiDX8SourceCubeMapData::Create(NiSourceCubeMap* pkCube, NiDX8Renderer* pkRenderer)
{
    // Smart pointers hold the faces until Create returns, so the early returns below have nothing
    // to free.
    NiPixelDataPtr aspFaces[FACES];
    for (unsigned int uiFace = 0; uiFace < FACES; ++uiFace)
    {
        aspFaces[uiFace] = ReadFace(*pkCube, uiFace);
        if (!aspFaces[uiFace])
        {
            xni_error_msg(" %s(%d) : warning : cube map face %u cannot be read: no cube texture\n", __FILE__,
                          __LINE__, uiFace);
            return nullptr;
        }
    }
    const NiPixelData& kFirst = *aspFaces[0];
    const unsigned int uiEdge = kFirst.GetWidth();
    for (const NiPixelDataPtr& spFace : aspFaces)
    {
        // Face 0 sets the measure for the others and is itself tested for being square. With an
        // edge of 128, a face of 128 by 64 fails. One cube texture has a single edge, level count
        // and format, so a face that differs could not be stored in it.
        if (spFace->GetWidth() != uiEdge || spFace->GetHeight() != uiEdge || !IsPowerOfTwo(uiEdge) ||
            spFace->GetNumMipmapLevels() != kFirst.GetNumMipmapLevels() ||
            spFace->GetPixelFormat() != kFirst.GetPixelFormat())
        {
            xni_error_msg(
                " %s(%d) : warning : cube map faces are not square power-of-two images of one edge, "
                "level count and format: no cube texture\n",
                __FILE__, __LINE__);
            return nullptr;
        }
    }
    // One choice made from face 0 serves all six, because the loop above has shown that their
    // pixel formats are equal.
    const NiDX8PixelFormat* pkFormat =
        ChooseTextureFormat(kFirst.GetPixelFormat(), pkCube->GetFormatPrefs(),
                            pkRenderer->GetTextureFormats(NiDX8Renderer::TABLE_CUBE));
    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    if (!pkFormat || !pkConverter)
    {
        xni_error_msg(" %s(%d) : warning : no cube-texture format suits the cube map's faces\n", __FILE__,
                      __LINE__);
        return nullptr;
    }

    // An explicit YES asks for mipmaps whatever the renderer's default is; MIP_DEFAULT needs both
    // the renderer's default and its cube mipmap support. Any other preference gives none.
    const unsigned int uiMip = pkCube->GetFormatPrefs().m_eMipMapped;
    const bool bMipmapped = uiMip == NiTextureFormatPrefs::YES ||
                            (uiMip == NiTextureFormatPrefs::MIP_DEFAULT && pkRenderer->GetMipmapDefault() &&
                             pkRenderer->GetCubeMapMipmaps());
    // Every face is converted before the device is asked for anything, so a failed conversion
    // leaves no texture to release.
    NiPixelDataPtr aspConverted[FACES];
    unsigned int uiTotalBytes = 0;
    for (unsigned int uiFace = 0; uiFace < FACES; ++uiFace)
    {
        aspConverted[uiFace] =
            pkConverter->ConvertPixelData(*aspFaces[uiFace], *pkFormat, nullptr, bMipmapped);
        if (!aspConverted[uiFace])
        {
            xni_error_msg(" %s(%d) : warning : cube map face %u could not be converted to %s\n", __FILE__,
                          __LINE__, uiFace, NiDX8PixelFormat::GetFormatName(pkFormat->GetD3DFormat()));
            return nullptr;
        }
        uiTotalBytes += aspConverted[uiFace]->GetTotalSizeInBytes();
    }

    // Without cube mipmap support the texture gets one level, even where a YES preference made the
    // converter build more; CopyFace then stops after level 0.
    unsigned int uiLevels = aspConverted[0]->GetNumMipmapLevels();
    if (!pkRenderer->GetCubeMapMipmaps())
        uiLevels = 1;
    NiDX8DeviceTexture* pkCubeTexture = nullptr;
    // Managed textures can be locked for copying and survive a device reset, so the faces need not
    // be copied again after one.
    const Result hr = pkRenderer->GetDevice()->CreateCubeTexture(
        uiEdge, uiLevels, 0, pkFormat->GetD3DFormat(), POOL_MANAGED, pkCubeTexture);
    if (Failed(hr) || !pkCubeTexture)
    {
        xni_error_msg(
            " %s(%d) : warning : NiDX8SourceCubeMapData::CreateSurf> Failed CreateImageSurface - %s\n",
            __FILE__, __LINE__, GetResultName(hr));
        return nullptr;
    }

    // From here the data object holds the texture's reference, and CopyFace works on its members,
    // so texture and level count must be set before the copy loop.
    NiDX8SourceCubeMapData* pkData = new NiDX8SourceCubeMapData(pkCube, pkRenderer);
    pkData->m_pkDeviceTexture = pkCubeTexture;
    pkData->m_kFormat = *pkFormat;
    pkData->m_uiWidth = uiEdge;
    pkData->m_uiHeight = uiEdge;
    pkData->m_uiLevels = uiLevels;
    pkData->m_bMipmapped = bMipmapped;
    pkData->m_uiTotalBytes = uiTotalBytes;
    for (unsigned int uiFace = 0; uiFace < FACES; ++uiFace)
    {
        // On failure CopyFace has already released the texture and cleared the pointer, so
        // deleting the data does not meet a stale one.
        if (!pkData->CopyFace(uiFace, *aspConverted[uiFace]))
        {
            delete pkData;
            return nullptr;
        }
        // The revision is that of the source face, not of the converted copy, since Update
        // compares it with the cube map's own pixel data.
        pkData->m_auiFaceRevision[uiFace] = aspFaces[uiFace]->GetRevisionID();
    }
    pkData->m_spPalette = kFirst.GetPalette();
    pkData->m_uiPaletteRevision = pkData->m_spPalette ? pkData->m_spPalette->GetRevisionID() : 0;
    // The data joins the cube map's chain only once all six faces are copied, so a half-filled
    // texture is never attached.
    pkCube->AddRendererData(pkData);
    return pkData;
}

// The loop is bounded by both the texture's levels and those of the converted image: with 1
// texture level and 8 converted ones, just level 0 is copied. Losing a surface gives up the whole
// texture, and callers must expect m_pkDeviceTexture to be null after a false result.
bool NiDX8SourceCubeMapData::CopyFace(unsigned int uiFace, const NiPixelData& kConverted)
{
    for (unsigned int uiLevel = 0; uiLevel < m_uiLevels && uiLevel < kConverted.GetNumMipmapLevels();
         ++uiLevel)
    {
        NiDX8Surface* pkSurface = nullptr;
        const Result hr = m_pkDeviceTexture->GetCubeMapSurface(uiFace, uiLevel, pkSurface);
        if (Failed(hr) || !pkSurface)
        {
            xni_error_msg(
                " %s(%d) : warning : NiDX8SourceCubeMapData::CopyDataToSurface> Failed GetSurfaceLevel "
                "(%u)- %s\n",
                __FILE__, __LINE__, uiLevel, GetResultName(hr));
            m_pkDeviceTexture->Release();
            m_pkDeviceTexture = nullptr;
            return false;
        }
        CopyDataToSurface(kConverted, uiLevel, pkSurface);
        // GetCubeMapSurface handed out a reference for this level; it has to be given back on each
        // pass.
        pkSurface->Release();
    }
    return true;
}

// Works only on pixel data held by the cube map and does not read files again. After a failed copy
// the texture is gone, and later calls return at the first test.
void NiDX8SourceCubeMapData::Update()
{
    const NiSourceCubeMap& kCube = *static_cast<NiSourceCubeMap*>(m_pkTexture);
    NiImageConverter* pkConverter = NiImageConverter::GetCurrent();
    if (!m_pkDeviceTexture || !pkConverter)
        return;
    bool bPaletteChanged = false;
    if (const NiPixelData* pkFirst = kCube.GetFacePixelData(0))
    {
        NiPalette* pkPalette = pkFirst->GetPalette();
        // Both a different palette object and a new revision of the same one count as a change.
        // Palette colours are baked in by the conversion, so unchanged pixels must be converted
        // again too.
        if (pkPalette != m_spPalette || (pkPalette && pkPalette->GetRevisionID() != m_uiPaletteRevision))
        {
            m_spPalette = pkPalette;
            m_uiPaletteRevision = pkPalette ? pkPalette->GetRevisionID() : 0;
            bPaletteChanged = true;
        }
    }
    // The texture is tested on each pass because CopyFace may release it halfway through the
    // faces.
    for (unsigned int uiFace = 0; uiFace < FACES && m_pkDeviceTexture; ++uiFace)
    {
        const NiPixelData* pkPixels = kCube.GetFacePixelData(uiFace);
        if (!pkPixels || (!bPaletteChanged && pkPixels->GetRevisionID() == m_auiFaceRevision[uiFace]))
            continue;
        // Stored before the conversion, so a face that fails to convert or fit is not tried again
        // on each call, but only after its next revision or a palette change.
        m_auiFaceRevision[uiFace] = pkPixels->GetRevisionID();
        NiPixelDataPtr spConverted =
            pkConverter->ConvertPixelData(*pkPixels, m_kFormat, nullptr, m_bMipmapped);
        // A face that no longer matches the cube texture is not copied into it.
        if (!spConverted || spConverted->GetWidth() != m_uiWidth || spConverted->GetHeight() != m_uiHeight)
            continue;
        CopyFace(uiFace, *spConverted);
    }
}

// ---------------------------------------------------------------------------------------------
// Rendered cube maps

NiDX8RenderedCubeMapData::NiDX8RenderedCubeMapData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer)
    : NiDX8RenderedTextureData(pkTexture, pkRenderer)
{
    for (NiDX8RenderTarget& kFace : m_akFaces)
        kFace.m_uiTextureTarget = 1;
}

NiDX8RenderedCubeMapData::~NiDX8RenderedCubeMapData()
{
    for (NiDX8RenderTarget& kFace : m_akFaces)
    {
        // The renderer may still be drawing to this face. It is moved off the target before the
        // surfaces are released and the target's memory goes away with this object.
        if (m_pkRenderer->GetCurrentTarget() == &kFace)
            m_pkRenderer->SetRenderTarget(nullptr);
        if (kFace.m_pkColor)
            kFace.m_pkColor->Release();
        if (kFace.m_pkDepth)
            kFace.m_pkDepth->Release();
        kFace.m_pkColor = kFace.m_pkDepth = nullptr;
    }
    m_pkRenderer->RemoveRenderedCubeMap(m_pkTexture, this);
}

// The target follows the cube map's current face, which must be in range: unlike GetFaceTarget, no
// fallback to face 0 is made here.
NiDX8RenderTarget* NiDX8RenderedCubeMapData::GetRenderTarget()
{
    return &m_akFaces[static_cast<NiRenderedCubeMap*>(m_pkTexture)->GetCurrentFace()];
}

NiDX8RenderedCubeMapData* NiDX8RenderedCubeMapData::Create(NiRenderedCubeMap* pkCube,
                                                           NiDX8Renderer* pkRenderer)
{
    const NiDX8PixelFormat* pkFormat = ChooseRenderTargetFormat(
        pkCube->GetFormatPrefs(), pkRenderer->GetTextureFormats(NiDX8Renderer::TABLE_RENDER_CUBE));
    if (!pkFormat)
    {
        xni_error_msg(" %s(%d) : warning : the device has no render-target cube-texture format\n", __FILE__,
                      __LINE__);
        return nullptr;
    }
    NiDX8Device* pkDevice = pkRenderer->GetDevice();
    const unsigned int uiEdge = pkCube->GetWidth();
    NiDX8DeviceTexture* pkCubeTexture = nullptr;
    // Direct3D requires render targets to be in the default pool, so this texture does not survive
    // a device reset.
    const Result hr = pkDevice->CreateCubeTexture(uiEdge, 1, USAGE_RENDERTARGET, pkFormat->GetD3DFormat(),
                                                  POOL_DEFAULT, pkCubeTexture);
    if (Failed(hr) || !pkCubeTexture)
    {
        xni_error_msg(
            " %s(%d) : warning : NiDX8RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - %s\n",
            __FILE__, __LINE__, GetResultName(hr));
        return nullptr;
    }

    NiDX8RenderedCubeMapData* pkData = new NiDX8RenderedCubeMapData(pkCube, pkRenderer);
    pkData->m_pkDeviceTexture = pkCubeTexture;
    pkData->m_kFormat = *pkFormat;
    pkData->m_uiWidth = uiEdge;
    pkData->m_uiHeight = uiEdge;
    pkData->m_uiLevels = 1;
    // One 16-bit depth buffer serves every face.
    NiDX8Surface* pkDepth = nullptr;
    // A missing depth buffer is not fatal: the faces are then set up with a null depth surface.
    if (Failed(pkDevice->CreateDepthStencilSurface(uiEdge, uiEdge, FMT_D16, MULTISAMPLE_NONE, pkDepth)))
        pkDepth = nullptr;
    for (unsigned int uiFace = 0; uiFace < FACES; ++uiFace)
    {
        NiDX8RenderTarget& kFace = pkData->m_akFaces[uiFace];
        kFace.m_uiWidth = uiEdge;
        kFace.m_uiHeight = uiEdge;
        // Points into the data object itself, so a face target must not be used after its data is
        // deleted.
        kFace.m_pkFormat = &pkData->m_kFormat;
        kFace.m_pkDepth = pkDepth;
        // Creation gave one reference, which face 0 takes; faces 1 to 5 add one each. The six
        // references match the six releases in the destructor.
        if (pkDepth && uiFace > 0)
            pkDepth->AddRef();
        const Result hrFace = pkCubeTexture->GetCubeMapSurface(uiFace, 0, kFace.m_pkColor);
        if (Failed(hrFace) || !kFace.m_pkColor)
        {
            xni_error_msg(" %s(%d) : warning : NiDX8Renderer::CreateRenderedTextureRendererData> FAILED- "
                          "GetSurfaceLevel - %s\n",
                          __FILE__, __LINE__, GetResultName(hrFace));
            // A face without a colour surface stays null and the other faces are still set up; the
            // destructor skips it.
            kFace.m_pkColor = nullptr;
        }
    }
    pkCube->AddRendererData(pkData);
    return pkData;
}
