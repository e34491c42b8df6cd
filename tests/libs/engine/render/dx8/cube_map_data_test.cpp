/*
 * Runs the renderer's cube map handling against a fake Direct3D, from six source faces or an empty
 * render target to device surfaces that can be read back. Each test builds a fixture, which
 * installs the fake before it creates the renderer and keeps a pointer to the device that the
 * renderer got. Results are then read in three places: the device's log of calls, the pixels of
 * the last cube texture made, and the renderer's error file. Failures are switched on through the
 * device's flags after the renderer exists, so that its own creation is not affected.
 */
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiRenderedCubeMap.h"
#include "libs/engine/core/texture/NiSourceCubeMap.h"
#include "libs/engine/render/dx8/NiDX8CubeMapData.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <fstream>
#include <sstream>

using namespace NiD3D;

namespace
{
struct CubeFixture
{
    explicit CubeFixture(bool bCubeMipmaps = true)
    {
        // The current converter is a process-wide setting. The destructor puts a plain
        // NiImageConverter in its place, so later tests do not inherit this one.
        NiImageConverter::SetCurrent(new NiExtendedImageConverter());
        // The fake's capabilities start without this bit. It has to be set before Create for the
        // new renderer to find it.
        if (bCubeMipmaps)
            kD3D->m_kHalCaps.TextureCaps |= PTEXTURECAPS_MIPCUBEMAP;
        NiDX8Renderer::CreateParams kParams;
        // The handle is not a real window. The fake's CreateDevice ignores that argument, so
        // nothing reads through it.
        kParams.m_pvDeviceWindow = reinterpret_cast<void*>(0x1234);
        spRenderer = NiDX8Renderer::Create(kParams);
        REQUIRE(spRenderer);
        // Borrowed, not counted: the fake Direct3D holds the reference that keeps the device alive
        // until kD3D goes.
        pkDevice = kD3D->m_pkLastDevice;
    }
    ~CubeFixture()
    {
        // The renderer is dropped here, before the members are destroyed, so it still finds its
        // device and Direct3D object.
        spRenderer = nullptr;
        NiImageConverter::SetCurrent(new NiImageConverter());
    }

    // Declared first, so the fake is in place before the renderer is created and is destroyed
    // after the other members.
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer;
    FakeDevice* pkDevice = nullptr;
};

// A face of one colour: red 10 x face, green one more, blue two more, opaque.
NiPixelData* MakeFace(unsigned int uiFace, unsigned int uiWidth, unsigned int uiHeight,
                      unsigned int uiLevels = 0)
{
    NiPixelData* pkFace = new NiPixelData(uiWidth, uiHeight, NiPixelFormat::RGBA32, uiLevels);
    // The loop runs over the total size, so every mip level gets the same colour. Face 5, for
    // example, holds 50, 51, 52, 255 in each pixel.
    for (unsigned int i = 0; i < pkFace->GetTotalSizeInBytes(); i += 4)
    {
        pkFace->GetPixels()[i] = static_cast<unsigned char>(10 * uiFace);
        pkFace->GetPixels()[i + 1] = static_cast<unsigned char>(10 * uiFace + 1);
        pkFace->GetPixels()[i + 2] = static_cast<unsigned char>(10 * uiFace + 2);
        pkFace->GetPixels()[i + 3] = 0xFF;
    }
    return pkFace;
}

// No level count is given, and the faces then carry a full mip chain: an edge of 8 gives the four
// levels 8, 4, 2 and 1 that the first test expects.
NiSourceCubeMap* MakeCube(unsigned int uiEdge)
{
    NiPixelData* apkFaces[NiSourceCubeMap::FACE_COUNT];
    for (unsigned int i = 0; i < NiSourceCubeMap::FACE_COUNT; ++i)
        apkFaces[i] = MakeFace(i, uiEdge, uiEdge);
    return NiSourceCubeMap::CreateFromPixelData(apkFaces);
}

// Reads the renderer's whole error file from the working directory. If the file cannot be opened,
// the result is an empty string.
std::string ErrorLog()
{
    std::ifstream kFile("xni_error.txt");
    std::stringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

// The red byte of the device face's level at (0, 0) (A8R8G8B8: blue byte first).
unsigned int RedOf(FakeDevice& kDevice, unsigned int uiFace, unsigned int uiLevel)
{
    return kDevice.m_pkLastCube->Surface(uiFace, uiLevel)->Pixel(0, 0)[2];
}
} // namespace

TEST_CASE("cube maps: six faces with their mip levels become one managed cube texture")
{
    CubeFixture kFixture;
    NiSourceCubeMapPtr spCube = MakeCube(8);
    REQUIRE(kFixture.spRenderer->CreateSourceCubeMapRendererData(spCube));
    // The numbers are edge, levels, usage, format and pool, in the order the fake logs them.
    CHECK(kFixture.pkDevice->Lines("CreateCubeTexture") ==
          std::vector<std::string>{"CreateCubeTexture 8 4 0 21 1"});
    const NiDX8TextureData* pkData = static_cast<const NiDX8TextureData*>(spCube->GetRendererData());
    REQUIRE(pkData);
    CHECK(pkData->GetLevelCount() == 4);
    CHECK(spCube->GetWidth() == 8);
    // Since each face has its own red value on all levels, a swapped face or a level copied to the
    // wrong face would show up here.
    for (unsigned int uiFace = 0; uiFace < 6; ++uiFace)
    {
        CAPTURE(uiFace);
        for (unsigned int uiLevel = 0; uiLevel < 4; ++uiLevel)
            CHECK(RedOf(*kFixture.pkDevice, uiFace, uiLevel) == 10 * uiFace);
    }

    // The texture manager hands it to the stages; while the cube map is static a change of a
    // face is not copied, afterwards only the changed face is.
    NiDX8TextureManager* pkManager = kFixture.spRenderer->GetTextureManager();
    bool bCreated = false, bMipmapped = false;
    CHECK(pkManager->PrepareTexture(spCube, bCreated, bMipmapped) == pkData->GetDeviceTexture());
    CHECK(bMipmapped);
    // Red is byte 0 in the RGBA source but byte 2 on the device. The source now says 200 while the
    // device still holds 20.
    NiPixelData* pkFace2 = spCube->GetFacePixelData(2);
    pkFace2->GetPixels()[0] = 200;
    pkFace2->MarkAsChanged();
    // Marks face 0 on the device only. A copy of that face would bring its red back to 0, so a
    // surviving 99 proves that the face was left alone.
    kFixture.pkDevice->m_pkLastCube->Surface(0, 0)->Pixel(0, 0)[2] = 99;
    pkManager->PrepareTexture(spCube, bCreated, bMipmapped);
    CHECK(RedOf(*kFixture.pkDevice, 2, 0) == 20);
    spCube->SetStatic(false);
    pkManager->PrepareTexture(spCube, bCreated, bMipmapped);
    CHECK(RedOf(*kFixture.pkDevice, 2, 0) == 200);
    CHECK(RedOf(*kFixture.pkDevice, 0, 0) == 99);
    CHECK(pkManager->GetFormatKind(spCube) == 5);
}

TEST_CASE("cube maps: a device without mipmapped cube textures gets one level")
{
    // Without the capability bit the faces still carry smaller levels, but the texture is made
    // with one level and only the largest image is used.
    CubeFixture kFixture(false);
    NiSourceCubeMapPtr spCube = MakeCube(4);
    REQUIRE(kFixture.spRenderer->CreateSourceCubeMapRendererData(spCube));
    CHECK(kFixture.pkDevice->Lines("CreateCubeTexture") ==
          std::vector<std::string>{"CreateCubeTexture 4 1 0 21 1"});
    CHECK(RedOf(*kFixture.pkDevice, 5, 0) == 50);
}

TEST_CASE("cube maps: faces that do not match, or a device that refuses, make no cube texture")
{
    struct Case
    {
        const char* pcName;
        unsigned int uiEdge, uiLevels;                // of the other faces
        unsigned int uiWidth, uiHeight, uiFaceLevels; // of face 3
        bool bMissing;
        int iFailFace;
        bool bFailCreate;
        const char* pcLog;
    };
    // Four of the cases expect this same message: wrong size, not square, not a power of two, and
    // too few levels.
    const char* pcFaces = "not square power-of-two images of one edge";
    // In iFailFace, -1 means that no face refuses. With 4, the cube texture itself is made and the
    // failure comes only when that face's surface is asked for.
    const Case akCases[] = {
        {"a smaller face", 8, 0, 4, 4, 0, false, -1, false, pcFaces},
        {"a face that is not square", 8, 0, 8, 4, 0, false, -1, false, pcFaces},
        {"faces that are not powers of two", 6, 1, 6, 6, 1, false, -1, false, pcFaces},
        {"a face with fewer levels", 8, 0, 8, 8, 1, false, -1, false, pcFaces},
        {"a missing face", 8, 0, 8, 8, 0, true, -1, false, "cube map face 3 cannot be read"},
        {"a refused cube texture", 8, 0, 8, 8, 0, false, -1, true,
         "Failed CreateImageSurface - E_OUTOFMEMORY"},
        {"a refused face", 8, 0, 8, 8, 0, false, 4, false, "Failed GetSurfaceLevel (0)- D3DERR_INVALIDCALL"},
    };
    for (const Case& kCase : akCases)
    {
        CAPTURE(kCase.pcName);
        CubeFixture kFixture;
        // Both switches must be set before the cube texture is requested, because the fake copies
        // the refusing face into the texture when it makes it.
        kFixture.pkDevice->m_iFailCubeFace = kCase.iFailFace;
        kFixture.pkDevice->m_bFailTextures = kCase.bFailCreate;
        NiPixelData* apkFaces[6];
        // Slot 3 is left empty here and filled just below from the case's own size, or kept null
        // for the missing face.
        for (unsigned int i = 0; i < 6; ++i)
            apkFaces[i] = i == 3 ? nullptr : MakeFace(i, kCase.uiEdge, kCase.uiEdge, kCase.uiLevels);
        apkFaces[3] =
            kCase.bMissing ? nullptr : MakeFace(3, kCase.uiWidth, kCase.uiHeight, kCase.uiFaceLevels);
        NiSourceCubeMapPtr spCube = NiSourceCubeMap::CreateFromPixelData(apkFaces);
        CHECK_FALSE(kFixture.spRenderer->CreateSourceCubeMapRendererData(spCube));
        CHECK(spCube->GetRendererData() == nullptr);
        CHECK(ErrorLog().find(kCase.pcLog) != std::string::npos);
        bool bCreated = false, bMipmapped = false;
        // Asking through the texture manager fails as well, so a half-made texture is not handed
        // to a stage.
        CHECK(kFixture.spRenderer->GetTextureManager()->PrepareTexture(spCube, bCreated, bMipmapped) ==
              nullptr);
    }
}

TEST_CASE("cube maps: a rendered cube map draws into the current face and comes back after a reset")
{
    CubeFixture kFixture;
    // 12 is not a power of two. The empty log shows that the size is turned down before the device
    // is asked.
    CHECK(NiRenderedCubeMap::Create(12, kFixture.spRenderer) == nullptr);
    CHECK(kFixture.pkDevice->Lines("CreateCubeTexture").empty());

    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(16, kFixture.spRenderer);
    REQUIRE(spCube);
    CHECK(kFixture.pkDevice->Lines("CreateCubeTexture") ==
          std::vector<std::string>{"CreateCubeTexture 16 1 1 22 0"});
    CHECK(kFixture.pkDevice->Lines("CreateDepthStencilSurface 80").size() == 1);
    // The rendered data is reached through the general texture data and its AsRenderedData, not by
    // casting the renderer data directly.
    NiDX8RenderedCubeMapData* pkData = static_cast<NiDX8RenderedCubeMapData*>(
        static_cast<NiDX8TextureData*>(spCube->GetRendererData())->AsRenderedData());
    REQUIRE(pkData);
    for (unsigned int uiFace = 0; uiFace < 6; ++uiFace)
    {
        CAPTURE(uiFace);
        CHECK(pkData->GetFaceTarget(uiFace)->m_pkColor ==
              kFixture.pkDevice->m_pkLastCube->Surface(uiFace, 0));
        // The six faces share one depth surface, which is why only one creation was logged above.
        CHECK(pkData->GetFaceTarget(uiFace)->m_pkDepth == pkData->GetFaceTarget(0)->m_pkDepth);
        CHECK(pkData->GetFaceTarget(uiFace)->m_uiWidth == 16);
    }

    // The face is chosen before SetRenderTarget, which then picks the target belonging to that
    // face.
    spCube->SetCurrentFace(3);
    kFixture.spRenderer->SetRenderTarget(spCube);
    CHECK(kFixture.spRenderer->GetCurrentTarget() == pkData->GetFaceTarget(3));

    // A reset drops the device copy and makes it again.
    kFixture.pkDevice->m_kLog.clear();
    CHECK(kFixture.spRenderer->Recreate());
    CHECK(kFixture.pkDevice->Lines("CreateCubeTexture").size() == 1);
    REQUIRE(spCube->GetRendererData());
    CHECK(kFixture.spRenderer->GetCurrentTarget() == &kFixture.spRenderer->GetBackBuffer());
    // The reset replaced the renderer data, so the pointer taken before it must not be used any
    // more and is fetched again.
    pkData = static_cast<NiDX8RenderedCubeMapData*>(
        static_cast<NiDX8TextureData*>(spCube->GetRendererData())->AsRenderedData());

    // A device copy dropped while drawn into hands the frame back to the back buffer, and the
    // cube map is no longer remade after a reset.
    spCube->SetCurrentFace(5);
    kFixture.spRenderer->SetRenderTarget(spCube);
    CHECK(kFixture.spRenderer->GetCurrentTarget() == pkData->GetFaceTarget(5));
    kFixture.spRenderer->ReleaseTextureData(spCube);
    CHECK(kFixture.spRenderer->GetCurrentTarget() == &kFixture.spRenderer->GetBackBuffer());
    // Clearing the log makes the empty result below speak only for the second reset.
    kFixture.pkDevice->m_kLog.clear();
    CHECK(kFixture.spRenderer->Recreate());
    CHECK(kFixture.pkDevice->Lines("CreateCubeTexture").empty());

    // The size is valid this time, so Create gets as far as the device and fails there, leaving
    // its message in the error file.
    kFixture.pkDevice->m_bFailTextures = true;
    CHECK(NiRenderedCubeMap::Create(16, kFixture.spRenderer) == nullptr);
    CHECK(
        ErrorLog().find("NiDX8RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - E_OUTOFMEMORY") !=
        std::string::npos);
}
