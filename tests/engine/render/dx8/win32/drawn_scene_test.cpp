// Draws a small scene on a real windowed Direct3D 8 device and reads colours back from the
// back buffer at fixed pixels: a vertex-coloured triangle, two overlapping blended quads, a
// textured screen rectangle, a line and a strip seen through the default camera.
#include "engine/core/geometry/NiLinesData.h"
#include "engine/core/image/NiExtendedImageConverter.h"
#include "engine/core/geometry/NiScreenPolygon.h"
#include "engine/core/geometry/NiScreenTexture.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/properties/NiAlphaProperty.h"
#include "engine/core/properties/NiStencilProperty.h"
#include "engine/core/properties/NiVertexColorProperty.h"
#include "engine/core/texture/NiPixelData.h"
#include "engine/core/texture/NiSourceTexture.h"
#include "engine/render/dx8/NiDX8Renderer.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <cstdlib>
#include <cstring>

namespace
{
HWND OpenSceneWindow()
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = GetModuleHandleA(nullptr);
    kClass.lpszClassName = "KvDX8SceneWindow";
    RegisterClassA(&kClass);
    return CreateWindowA("KvDX8SceneWindow", "dx8 scene", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr,
                         nullptr, kClass.hInstance, nullptr);
}

// Unlit, vertex colours as they are, both faces drawn.
NiPropertyState* MakeFlatState(bool bBlend)
{
    NiPropertyState* pkState = new NiPropertyState();
    NiVertexColorProperty* pkColors = new NiVertexColorProperty();
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkState->SetProperty(pkColors);
    NiStencilProperty* pkStencil = new NiStencilProperty();
    pkStencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkState->SetProperty(pkStencil);
    if (bBlend)
    {
        NiAlphaProperty* pkAlpha = new NiAlphaProperty();
        pkAlpha->SetAlphaBlending(true);
        pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
        pkState->SetProperty(pkAlpha);
    }
    return pkState;
}

// A screen polygon over [left, right] x [bottom, top] (fractions, y upward) of one colour.
NiScreenPolygon* MakeRectangle(float fLeft, float fBottom, float fRight, float fTop, const NiColorA& kColor,
                               bool bBlend)
{
    const NiPoint3 akCorners[4] = {
        {fLeft, fBottom, 0.0f}, {fRight, fBottom, 0.0f}, {fRight, fTop, 0.0f}, {fLeft, fTop, 0.0f}};
    const NiColorA akColors[4] = {kColor, kColor, kColor, kColor};
    return new NiScreenPolygon(4, akCorners, nullptr, akColors, true, MakeFlatState(bBlend));
}

struct Pixel
{
    int r, g, b;
};

// The back buffer's colour at a fraction of the target (y upward), as 8-bit channels.
Pixel ReadPixel(NiDX8Renderer* pkRenderer, float fX, float fY)
{
    NiPixelRect kRect;
    kRect.m_uiLeft = static_cast<unsigned int>(fX * pkRenderer->GetScreenWidth());
    kRect.m_uiTop = static_cast<unsigned int>((1.0f - fY) * pkRenderer->GetScreenHeight());
    kRect.m_uiRight = kRect.m_uiLeft;
    kRect.m_uiBottom = kRect.m_uiTop;
    NiPixelDataPtr spPixels = pkRenderer->CaptureScreen(&kRect);
    REQUIRE(spPixels);
    REQUIRE(spPixels->GetPixelStride() == 4);
    const unsigned char* pucPixel = spPixels->GetPixels();
    return Pixel{pucPixel[2], pucPixel[1], pucPixel[0]};
}

// The converter the game installs, so RGBA images become the device's texture formats; the plain
// one converts only between equal formats.
struct GameImageConverter
{
    GameImageConverter() { NiImageConverter::SetCurrent(new NiExtendedImageConverter()); }
    ~GameImageConverter() { NiImageConverter::SetCurrent(new NiImageConverter()); }
};

void CheckNear(const Pixel& kPixel, int r, int g, int b)
{
    const int iTolerance = 8;
    CHECK(std::abs(kPixel.r - r) <= iTolerance);
    CHECK(std::abs(kPixel.g - g) <= iTolerance);
    CHECK(std::abs(kPixel.b - b) <= iTolerance);
}
} // namespace

TEST_CASE("drawn scene: triangle, blended quads, screen texture, line and strip read back")
{
    GameImageConverter kConverter;
    HWND hWindow = OpenSceneWindow();
    REQUIRE(hWindow != nullptr);
    NiDX8Renderer::CreateParams kParams;
    kParams.m_pvDeviceWindow = hWindow;
    kParams.m_pvFocusWindow = hWindow;
    kParams.m_uiMultiSample = 1;
    NiDX8RendererPtr spRenderer = NiDX8Renderer::Create(kParams);
    REQUIRE_MESSAGE(spRenderer, NiRenderer::GetLastErrorString());
    spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));

    // A red triangle in the lower-left corner.
    const NiPoint3 akTriangle[3] = {{0.05f, 0.05f, 0.0f}, {0.45f, 0.05f, 0.0f}, {0.05f, 0.45f, 0.0f}};
    const NiColorA akRed[3] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    NiScreenPolygonPtr spTriangle =
        new NiScreenPolygon(3, akTriangle, nullptr, akRed, true, MakeFlatState(false));
    // An opaque blue quad and a half-transparent red one over its right half.
    NiScreenPolygonPtr spBlue = MakeRectangle(0.55f, 0.05f, 0.95f, 0.45f, NiColorA(0, 0, 1, 1), false);
    NiScreenPolygonPtr spHalfRed = MakeRectangle(0.75f, 0.05f, 0.95f, 0.45f, NiColorA(1, 0, 0, 0.5f), true);

    // A green 8 x 8 texture copied to the screen at (16, 16).
    NiPixelData* pkGreen = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 1);
    for (unsigned int i = 0; i < 64; ++i)
    {
        unsigned char* pucTexel = pkGreen->GetPixels() + 4 * i;
        pucTexel[0] = 0;
        pucTexel[1] = 255;
        pucTexel[2] = 0;
        pucTexel[3] = 255;
    }
    NiScreenTexturePtr spScreen = new NiScreenTexture(NiSourceTexture::CreateFromPixelData(pkGreen));
    spScreen->AddScreenRect(16, 16, 8, 8, 0, 0);

    // A yellow strip of two triangles in front of the default camera (it looks along x, up y,
    // right z), covering the middle of the target.
    NiPoint3* pkStripVertex = new NiPoint3[4]{
        {0.5f, -0.05f, -0.05f}, {0.5f, 0.05f, -0.05f}, {0.5f, -0.05f, 0.05f}, {0.5f, 0.05f, 0.05f}};
    NiColorA* pkStripColor = new NiColorA[4]{{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}};
    NiPointer<NiTriStripsData> spStrip =
        new NiTriStripsData(4, pkStripVertex, nullptr, pkStripColor, nullptr, 2, 1, new unsigned short[1]{4},
                            new unsigned short[4]{0, 1, 2, 3});
    NiPropertyStatePtr spStripState = MakeFlatState(false);

    // A white line across the top of the target.
    NiPoint3* pkLineVertex = new NiPoint3[2]{{0.5f, 0.07f, -0.2f}, {0.5f, 0.07f, 0.2f}};
    NiColorA* pkLineColor = new NiColorA[2]{{1, 1, 1, 1}, {1, 1, 1, 1}};
    NiPointer<NiLinesData> spLine =
        new NiLinesData(2, pkLineVertex, pkLineColor, nullptr, new unsigned char[2]{1, 0});

    spRenderer->BeginFrame();
    spRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    spRenderer->SetCurrentPropertyState(spStripState);
    spRenderer->SetCurrentEffectState(nullptr);
    spRenderer->DrawTriStrips(spStrip, nullptr, NiTransform(), NiBound());
    spRenderer->DrawLines(spLine, NiTransform(), NiBound());
    spTriangle->Draw(spRenderer);
    spBlue->Draw(spRenderer);
    spHalfRed->Draw(spRenderer);
    spScreen->Draw(spRenderer);
    spRenderer->EndFrame();

    CheckNear(ReadPixel(spRenderer, 0.1f, 0.1f), 255, 0, 0);
    CheckNear(ReadPixel(spRenderer, 0.6f, 0.25f), 0, 0, 255);
    CheckNear(ReadPixel(spRenderer, 0.85f, 0.25f), 128, 0, 127);
    CheckNear(ReadPixel(spRenderer, 0.5f, 0.5f), 255, 255, 0);
    CheckNear(ReadPixel(spRenderer, 0.3f, 0.8f), 0, 0, 0);
    // The screen rectangle covers pixels 16-23 from the top-left corner.
    NiPixelRect kRect;
    kRect.m_uiLeft = kRect.m_uiRight = 20;
    kRect.m_uiTop = kRect.m_uiBottom = 20;
    NiPixelDataPtr spGreen = spRenderer->CaptureScreen(&kRect);
    REQUIRE(spGreen);
    CHECK(spGreen->GetPixels()[1] >= 0xF0);
    CHECK(spGreen->GetPixels()[2] <= 0x10);
    spRenderer->DisplayFrame();

    spRenderer = nullptr;
    DestroyWindow(hWindow);
}
