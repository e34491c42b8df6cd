#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"
#include "libs/engine/render/dx7/NiDX7TextureManager.h"

#include <doctest/doctest.h>

using namespace NiDD7;

namespace
{
void* const kWindow = reinterpret_cast<void*>(0x100);

// The fake device's 8888 format, which the plain image converter keeps as it is.
const NiPixelFormat kArgb(0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32);

NiSourceTexture* MakeTexture(unsigned int uiSize, unsigned int uiLevels)
{
    return NiSourceTexture::CreateFromPixelData(new NiPixelData(uiSize, uiSize, kArgb, uiLevels));
}

struct ManagerFixture
{
    explicit ManagerFixture(unsigned int uiTextureMemory, unsigned int uiMaxWidth = 2048)
    {
        kScope.m_kWorld.m_uiTextureMemory = uiTextureMemory;
        kScope.m_kWorld.m_kDeviceCaps.dwMaxTextureWidth = uiMaxWidth;
        kScope.m_kWorld.m_kDeviceCaps.dwMaxTextureHeight = uiMaxWidth;
        spRenderer = NiDX7Renderer::Create(false, 0, 0, 0, kWindow, nullptr, nullptr);
        REQUIRE(spRenderer);
        pkManager = spRenderer->GetTextureManager();
    }
    ~ManagerFixture()
    {
        kTextures.clear();
        spRenderer = nullptr;
    }
    NiSourceTexture* Add(NiSourceTexture* pkTexture)
    {
        kTextures.push_back(pkTexture);
        return pkTexture;
    }
    FakeSurface7* Draw(NiTexture* pkTexture)
    {
        bool bChanged = false;
        bool bMipmapped = false;
        return static_cast<FakeSurface7*>(pkManager->GetSurface(-1, pkTexture, spCached, bChanged, bMipmapped));
    }
    unsigned int Status() const { return static_cast<unsigned int>(spRenderer->GetTextureManagerValue()); }

    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer;
    NiDX7TextureManager* pkManager = nullptr;
    NiPointer<NiTexture> spCached;
    std::vector<NiPointer<NiSourceTexture>> kTextures;
};
} // namespace

TEST_CASE("texture manager: surface class keys")
{
    // 64 x 64, 32 bits, no mipmaps, 8888: log sizes 6, format code 9, square, size class 5.
    CHECK(NiDX7TextureManager::ClassKey(64, 64, false, NiDX7TextureFormats::FORMAT_8888, 32) ==
          (6u | 6u << 4 | 9u << 9 | 2u << 13 | 5u << 15));
    // Wide, mipmapped 565; a tiny DXT1 clamps its size class at 0.
    CHECK(NiDX7TextureManager::ClassKey(256, 64, true, NiDX7TextureFormats::FORMAT_565, 16) ==
          (6u | 8u << 4 | 1u << 8 | 2u << 9 | 3u << 13 | 6u << 15));
    CHECK(NiDX7TextureManager::ClassKey(4, 16, false, NiDX7TextureFormats::FORMAT_DXT1, 0) ==
          (4u | 2u << 4 | 3u << 9 | 0u << 13 | 0u << 15));
}

TEST_CASE("texture manager: skipped mipmap levels and the device's size limit")
{
    struct Case
    {
        unsigned int uiSize;
        unsigned int uiLevels;
        unsigned int uiMaxWidth;
        int iSkip;
        unsigned int uiWidth;
        unsigned int uiSurfaceLevels;
    };
    const Case akCases[] = {
        {512, 10, 256, 0, 256, 9}, // created from level 1
        {512, 1, 256, 0, 512, 1},  // without mipmaps it stays as it is
        {8, 4, 2048, 2, 2, 2},     // a quarter of the size, two levels
        {8, 4, 2048, 9, 1, 1},     // never more than the levels there are
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.uiSize);
        CAPTURE(kCase.iSkip);
        ManagerFixture kFixture(0, kCase.uiMaxWidth);
        CHECK(kFixture.spRenderer->SetTextureManagerSetting(kCase.iSkip));
        CHECK(kFixture.spRenderer->GetTextureManagerSetting() == kCase.iSkip);
        FakeSurface7* pkSurface = kFixture.Draw(kFixture.Add(MakeTexture(kCase.uiSize, kCase.uiLevels)));
        REQUIRE(pkSurface);
        CHECK(pkSurface->m_kDesc.dwWidth == kCase.uiWidth);
        CHECK(pkSurface->m_kDesc.dwHeight == kCase.uiWidth);
        const unsigned int uiLevels = pkSurface->m_kDesc.dwMipMapCount ? pkSurface->m_kDesc.dwMipMapCount : 1;
        CHECK(uiLevels == kCase.uiSurfaceLevels);
        CHECK((pkSurface->m_kDesc.ddsCaps.dwCaps & SCAPS_VIDEOMEMORY) != 0);
    }
}

TEST_CASE("texture manager: reuse and eviction reported in the status bits")
{
    // Room for one 64 x 64 texture of 32 bits.
    ManagerFixture kFixture(64 * 64 * 4);
    FakeDX7World& kWorld = kFixture.kScope.m_kWorld;
    NiSourceTexture* pkFirst = kFixture.Add(MakeTexture(64, 1));
    NiSourceTexture* pkSecond = kFixture.Add(MakeTexture(64, 1));
    kFixture.pkManager->StartFrame();

    // Two textures of one class drawn in turn in one frame share the one surface.
    FakeSurface7* pkSurface = kFixture.Draw(pkFirst);
    REQUIRE(pkSurface);
    CHECK(kFixture.Status() == NiDX7TextureManager::STATUS_FRAME);
    CHECK(kFixture.Draw(pkSecond) == pkSurface);
    CHECK(kFixture.Draw(pkFirst) == pkSurface);
    CHECK(kFixture.Status() == (NiDX7TextureManager::STATUS_FRAME | NiDX7TextureManager::STATUS_REUSED_USED));
    unsigned int auiStats[6];
    CHECK(kFixture.spRenderer->GetTextureStatistics(auiStats[0], auiStats[1], auiStats[2], auiStats[3], auiStats[4],
                                                    auiStats[5]));
    CHECK(auiStats[0] == 1); // surfaces
    CHECK(auiStats[3] == 3); // made this frame: one created, two taken over
    CHECK(auiStats[4] == 2); // freed this frame
    // Each takeover uploads the new owner's image.
    CHECK(kWorld.Count("Blt texture") == 3);

    // Next frame: the surface was not used yet, so taking it over is the cheap kind.
    kFixture.pkManager->StartFrame();
    CHECK(kFixture.Draw(pkSecond) == pkSurface);
    CHECK(kFixture.Status() == (NiDX7TextureManager::STATUS_FRAME | NiDX7TextureManager::STATUS_REUSED_UNUSED));

    // Next frame: a smaller class finds no surface of its own and evicts the unused one.
    kFixture.pkManager->StartFrame();
    NiSourceTexture* pkSmall = kFixture.Add(MakeTexture(32, 1));
    FakeSurface7* pkSmallSurface = kFixture.Draw(pkSmall);
    REQUIRE(pkSmallSurface);
    CHECK(kFixture.Status() == (NiDX7TextureManager::STATUS_FRAME | NiDX7TextureManager::STATUS_FREED_UNUSED));
    CHECK(kWorld.m_uiTextureBytes == 32u * 32u * 4u);

    // Next frame: what cannot fit even after freeing what this frame used fails.
    kFixture.pkManager->StartFrame();
    CHECK(kFixture.Draw(pkSmall) == pkSmallSurface);
    CHECK(!kFixture.Draw(kFixture.Add(MakeTexture(128, 1))));
    CHECK(kFixture.Status() == (NiDX7TextureManager::STATUS_FRAME | NiDX7TextureManager::STATUS_CONSIDERED_USED |
                                NiDX7TextureManager::STATUS_NO_SURFACE));
    CHECK(kWorld.m_uiTextureBytes == 0);
}

TEST_CASE("texture manager: pinned textures stay until released with the word set")
{
    ManagerFixture kFixture(64 * 64 * 4);
    NiSourceTexture* pkPinned = kFixture.Add(MakeTexture(64, 1));
    NiSourceTexture* pkOther = kFixture.Add(MakeTexture(64, 1));
    CHECK(kFixture.spRenderer->PrepareTexture(pkPinned, 0, true));
    kFixture.pkManager->StartFrame();
    // The only surface is pinned: nothing can be freed or taken over for the other texture.
    CHECK(!kFixture.Draw(pkOther));
    CHECK((kFixture.Status() & NiDX7TextureManager::STATUS_NO_SURFACE) != 0);
    CHECK(kFixture.Draw(pkPinned) != nullptr);

    CHECK(kFixture.spRenderer->ReleaseAllTextureData(0));
    CHECK(kFixture.kScope.m_kWorld.m_uiTextureBytes == 64u * 64u * 4u);
    CHECK(kFixture.spRenderer->ReleaseAllTextureData(1));
    CHECK(kFixture.kScope.m_kWorld.m_uiTextureBytes == 0);
    // A texture's own release frees its surface whatever pinned it.
    CHECK(kFixture.spRenderer->PrepareTexture(pkPinned, 0, true));
    CHECK(kFixture.spRenderer->ReleaseTextureData(pkPinned));
    CHECK(kFixture.kScope.m_kWorld.m_uiTextureBytes == 0);
}

TEST_CASE("texture manager: after a lost display surfaces are restored, not uploaded again")
{
    ManagerFixture kFixture(0);
    FakeDX7World& kWorld = kFixture.kScope.m_kWorld;
    NiSourceTexture* pkTexture = kFixture.Add(MakeTexture(16, 1));
    FakeSurface7* pkSurface = kFixture.Draw(pkTexture);
    REQUIRE(pkSurface);
    CHECK(kWorld.Count("Blt texture") == 1);

    FakeSurface7* pkBack = static_cast<FakeSurface7*>(kFixture.spRenderer->GetCurrentFrameBuffer()->GetBackBuffer());
    pkBack->m_bLost = true;
    kFixture.spRenderer->BeginFrame();
    kFixture.spRenderer->EndFrame();
    CHECK(kWorld.Count("Restore texture") == 1);
    CHECK(kFixture.Draw(pkTexture) == pkSurface);
    CHECK(kWorld.Count("Blt texture") == 1);

    // A changed image of a static texture is not looked at once uploaded; of another texture
    // it is converted and uploaded again.
    pkTexture->GetSourcePixelData()->MarkAsChanged();
    CHECK(kFixture.Draw(pkTexture) == pkSurface);
    CHECK(kWorld.Count("Blt texture") == 1);
    pkTexture->SetStatic(false);
    CHECK(kFixture.Draw(pkTexture) == pkSurface);
    CHECK(kWorld.Count("Blt texture") == 2);
}

TEST_CASE("source texture data: unusable images are drawn with the white stand-in")
{
    ManagerFixture kFixture(0);
    struct Case
    {
        const char* pcName;
        NiPixelData* pkImage;
    };
    const Case akCases[] = {
        {"100 x 64 is not a power of two", new NiPixelData(100, 64, kArgb, 1)},
        {"no table format reachable from 24-bit RGB", new NiPixelData(16, 16, NiPixelFormat::RGB24, 1)},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.pcName);
        NiSourceTexture* pkTexture = kFixture.Add(NiSourceTexture::CreateFromPixelData(kCase.pkImage));
        FakeSurface7* pkSurface = kFixture.Draw(pkTexture);
        REQUIRE(pkSurface);
        CHECK(pkSurface->m_kDesc.dwWidth == 4);
        NiDX7SourceTextureData* pkData = NiDX7SourceTextureData::Find(pkTexture, kFixture.spRenderer);
        REQUIRE(pkData);
        CHECK(!pkData->IsMipmapped());
        CHECK(pkData->GetFormatIndex() == NiDX7TextureFormats::FORMAT_565);
    }
}
