/*
 * Checks how the DX8 renderer turns engine textures into device textures, using a fake Direct3D
 * whose device logs its calls. Each case builds a TextureFixture, which installs an image
 * converter and creates a renderer on the fake, then looks at renderer data, returned pointers,
 * logged calls or the error log file. Textures are made without renderer data, so a case decides
 * when and by which call it is created.
 */
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/engine/render/dx8/NiDX8TextureData.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

using namespace NiD3D;

namespace
{
struct TextureFixture
{
    TextureFixture()
    {
        NiImageConverter::SetCurrent(new NiExtendedImageConverter());
        NiDX8Renderer::CreateParams kParams;
        kParams.m_pvDeviceWindow = reinterpret_cast<void*>(0x1234);
        spRenderer = NiDX8Renderer::Create(kParams);
        REQUIRE(spRenderer);
        pkDevice = kD3D->m_pkLastDevice;
    }
    ~TextureFixture()
    {
        // Released in the body, so that the fixture's reference goes while the extended converter
        // is still the current one.
        spRenderer = nullptr;
        NiImageConverter::SetCurrent(new NiImageConverter());
    }

    // A source texture over a new RGBA image whose bytes count up from the first.
    NiSourceTexture* MakeTexture(unsigned int uiWidth, unsigned int uiHeight,
                                 const NiTextureFormatPrefs& kPrefs = NiTextureFormatPrefs::ms_kDefault)
    {
        NiPixelData* pkPixels = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32);
        // Byte i holds i modulo 256. In an 8 x 4 image a row takes 8 * 4 = 32 bytes, so row 1
        // starts with the value 32, which the first test looks for.
        for (unsigned int i = 0; i < pkPixels->GetTotalSizeInBytes(); ++i)
            pkPixels->GetPixels()[i] = static_cast<unsigned char>(i);
        NiSourceTexture::SetPrepareAtCreation(false);
        NiSourceTexture* pkTexture = NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
        NiSourceTexture::SetPrepareAtCreation(true);
        return pkTexture;
    }

    // Declared before spRenderer because members are destroyed in reverse order: the fake is in
    // place before the constructor body creates the renderer, and outlives it.
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer;
    FakeDevice* pkDevice = nullptr;
};

// Reads the whole log from the working directory. If the file cannot be opened, the result is an
// empty string.
std::string ErrorLog()
{
    std::ifstream kFile("xni_error.txt");
    std::stringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}
} // namespace

TEST_CASE("texture data: a source texture becomes a managed texture with every level copied")
{
    TextureFixture kFixture;
    NiTexturePtr spTexture = kFixture.MakeTexture(8, 4);
    REQUIRE(kFixture.spRenderer->CreateSourceTextureRendererData(static_cast<NiSourceTexture*>(&*spTexture)));
    NiDX8SourceTextureData* pkData =
        static_cast<NiDX8TextureData*>(spTexture->GetRendererData())->AsSourceData();
    REQUIRE(pkData);
    CHECK(pkData->GetPixelFormat().GetD3DFormat() == FMT_A8R8G8B8);
    CHECK(pkData->GetPixelFormat().GetTableIndex() == 5);
    CHECK(pkData->IsMipmapped());
    // 8 x 4 halves to 4 x 2, 2 x 1 and 1 x 1, which with the first makes four levels; a side that
    // has reached 1 stays there.
    CHECK(pkData->GetLevelCount() == 4);
    // Width, height, levels, usage, format and pool, in the order of the Direct3D call: no special
    // usage, 21 for A8R8G8B8 and 1 for the managed pool.
    CHECK(kFixture.pkDevice->Lines("CreateTexture") ==
          std::vector<std::string>{"CreateTexture 8 4 4 0 21 1"});
    REQUIRE(pkData->HasDeviceTexture());

    // Row 1 of level 0 lands at the surface's pitch, converted to A8R8G8B8 (blue byte first).
    FakeSurface* pkLevel = static_cast<FakeTexture*>(pkData->GetDeviceTexture())->m_kLevels[0];
    // Source pixel (0, 1) holds 32, 33, 34, 35 as red, green, blue, alpha, so the surface must
    // hold 34, 33, 32, 35. Later checks read the device copy through this same pointer to see
    // whether a copy took place.
    const unsigned char* pucRow1 = pkLevel->Pixel(0, 1);
    CHECK(pucRow1[0] == 32 + 2);
    CHECK(pucRow1[1] == 32 + 1);
    CHECK(pucRow1[2] == 32 + 0);
    CHECK(pucRow1[3] == 32 + 3);

    // A second preparation of the same revision copies nothing; a new revision is copied
    // unless the texture is static.
    NiPixelData* pkPixels = static_cast<NiSourceTexture*>(&*spTexture)->GetSourcePixelData();
    // Changes the red byte of that pixel without MarkAsChanged, so the revision stays the same and
    // the next preparation must leave the device copy at 32.
    pkPixels->GetPixels()[32] = 0xEE;
    bool bCreated = false;
    bool bMipmapped = false;
    NiDX8TextureManager* pkManager = kFixture.spRenderer->GetTextureManager();
    CHECK(pkManager->PrepareTexture(spTexture, bCreated, bMipmapped) == pkData->GetDeviceTexture());
    CHECK_FALSE(bCreated);
    CHECK(bMipmapped);
    CHECK(pucRow1[2] == 32);
    static_cast<NiSourceTexture*>(&*spTexture)->SetStatic(true);
    pkPixels->MarkAsChanged();
    pkManager->PrepareTexture(spTexture, bCreated, bMipmapped);
    CHECK(pucRow1[2] == 32);
    // Clearing the flag is enough to have the pending revision copied; MarkAsChanged is not called
    // again.
    static_cast<NiSourceTexture*>(&*spTexture)->SetStatic(false);
    pkManager->PrepareTexture(spTexture, bCreated, bMipmapped);
    CHECK(pucRow1[2] == 0xEE);
    CHECK(pkManager->GetFormatKind(spTexture) == 5);

    kFixture.spRenderer->ReleaseTextureData(spTexture);
    CHECK(spTexture->GetRendererData() == nullptr);
}

TEST_CASE("texture data: sizes that are not powers of two take the default image, and say so")
{
    TextureFixture kFixture;
    NiTexturePtr spTexture = kFixture.MakeTexture(100, 64);
    // Preparation still succeeds, but the data describes the 4 x 4 R5G6B5 default image instead of
    // the texture's own size and format.
    REQUIRE(kFixture.spRenderer->PrepareTexture(spTexture, 0, true));
    const NiDX8TextureData* pkData = static_cast<const NiDX8TextureData*>(spTexture->GetRendererData());
    REQUIRE(pkData);
    CHECK(pkData->GetWidth() == 4);
    CHECK(pkData->GetHeight() == 4);
    CHECK(&pkData->GetPixelFormat() != nullptr);
    CHECK(pkData->GetPixelFormat().GetD3DFormat() == FMT_R5G6B5);
    CHECK(ErrorLog().find("100 x 64, not a power of two") != std::string::npos);
}

TEST_CASE("texture data: a texture the device refuses keeps its data and is logged")
{
    TextureFixture kFixture;
    kFixture.pkDevice->m_bFailTextures = true;
    NiTexturePtr spTexture = kFixture.MakeTexture(4, 4);
    // Success here means that the data object exists, not that the device has a texture. Code that
    // uses the data must test HasDeviceTexture or be ready for the null that PrepareTexture
    // returns below.
    CHECK(kFixture.spRenderer->CreateSourceTextureRendererData(static_cast<NiSourceTexture*>(&*spTexture)));
    const NiDX8TextureData* pkData = static_cast<const NiDX8TextureData*>(spTexture->GetRendererData());
    REQUIRE(pkData);
    CHECK_FALSE(pkData->HasDeviceTexture());
    CHECK(ErrorLog().find("Failed CreateImageSurface - E_OUTOFMEMORY") != std::string::npos);
    bool bCreated = false;
    bool bMipmapped = false;
    CHECK(kFixture.spRenderer->GetTextureManager()->PrepareTexture(spTexture, bCreated, bMipmapped) ==
          nullptr);
}

TEST_CASE("texture data: format choice by source kind and preferences")
{
    TextureFixture kFixture;
    struct Case
    {
        NiPixelFormat kSource;
        unsigned int uiLayout;
        unsigned int uiAlpha;
        unsigned int uiEntry;
    };
    const Case kCases[] = {
        {NiPixelFormat::RGB24, NiTextureFormatPrefs::HIGH_COLOR_16, NiTextureFormatPrefs::NONE, 1},
        {NiPixelFormat::RGB24, NiTextureFormatPrefs::TRUE_COLOR_32, NiTextureFormatPrefs::NONE, 2},
        {NiPixelFormat::RGBA32, NiTextureFormatPrefs::HIGH_COLOR_16, NiTextureFormatPrefs::BINARY, 3},
        {NiPixelFormat::RGBA32, NiTextureFormatPrefs::HIGH_COLOR_16, NiTextureFormatPrefs::SMOOTH, 4},
        {NiPixelFormat::RGBA32, NiTextureFormatPrefs::PIX_DEFAULT, NiTextureFormatPrefs::ALPHA_DEFAULT, 5},
    };
    NiDX8PixelFormat* const* apkTable = kFixture.spRenderer->GetTextureFormats(NiDX8Renderer::TABLE_TEXTURE);
    for (const Case& kCase : kCases)
    {
        NiTextureFormatPrefs kPrefs;
        kPrefs.m_ePixelLayout = kCase.uiLayout;
        kPrefs.m_eAlphaFormat = kCase.uiAlpha;
        const NiDX8PixelFormat* pkChosen =
            NiDX8SourceTextureData::ChooseTextureFormat(kCase.kSource, kPrefs, apkTable);
        CAPTURE(kCase.uiLayout);
        CAPTURE(kCase.uiAlpha);
        REQUIRE(pkChosen);
        CHECK(pkChosen->GetTableIndex() == kCase.uiEntry);
    }
    NiTextureFormatPrefs kBump;
    kBump.m_ePixelLayout = NiTextureFormatPrefs::BUMPMAP;
    CHECK(NiDX8SourceTextureData::ChooseTextureFormat(NiPixelFormat::RGBA32, kBump, apkTable) == nullptr);

    // Render targets: the first present entry of the order for the alpha wish.
    std::unique_ptr<NiDX8PixelFormat> spOnly(
        new NiDX8PixelFormat(NiDX8PixelFormat::FromD3DFormat(FMT_X8R8G8B8), 2, FMT_X8R8G8B8));
    // The empty initialiser sets each entry to null, which marks a format as absent. With only
    // entry 2 filled, even a wish for smooth alpha gets that X8R8G8B8 format.
    NiDX8PixelFormat* apkTargets[NiDX8PixelFormat::TEX_TABLE_SIZE] = {};
    apkTargets[2] = spOnly.get();
    NiTextureFormatPrefs kPrefs;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::SMOOTH;
    CHECK(NiDX8RenderedTextureData::ChooseRenderTargetFormat(kPrefs, apkTargets) == spOnly.get());
    apkTargets[1] = spOnly.get();
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::HIGH_COLOR_16;
    kPrefs.m_eAlphaFormat = NiTextureFormatPrefs::NONE;
    CHECK(NiDX8RenderedTextureData::ChooseRenderTargetFormat(kPrefs, apkTargets) == apkTargets[1]);
    apkTargets[1] = nullptr;
    apkTargets[2] = nullptr;
    CHECK(NiDX8RenderedTextureData::ChooseRenderTargetFormat(kPrefs, apkTargets) == nullptr);
}

TEST_CASE("texture data: rendered textures and result names")
{
    TextureFixture kFixture;
    NiTexturePtr spTarget = NiRenderedTexture::Create(32, 32, kFixture.spRenderer);
    REQUIRE(spTarget);
    // One level, usage 1 for a render target, format 22 for X8R8G8B8 and pool 0, the default pool,
    // which Direct3D requires for render targets.
    CHECK(kFixture.pkDevice->Lines("CreateTexture") ==
          std::vector<std::string>{"CreateTexture 32 32 1 1 22 0"});
    CHECK(kFixture.pkDevice->Lines("CreateDepthStencilSurface") ==
          std::vector<std::string>{"CreateDepthStencilSurface 77"});
    kFixture.pkDevice->m_bFailTextures = true;
    CHECK_FALSE(NiRenderedTexture::Create(32, 32, kFixture.spRenderer));

    CHECK(std::string(NiDX8TextureData::GetResultName(Code(0x88760868u))) == "D3DERR_DEVICELOST");
    CHECK(std::string(NiDX8TextureData::GetResultName(Code(0x80070057u))) == "E_INVALIDARG");
    CHECK(std::string(NiDX8TextureData::GetResultName(Code(0x8876086Cu))) == "D3DERR_INVALIDCALL");
    CHECK(std::string(NiDX8TextureData::GetResultName(0)) == "UNKNOWN!");
}
