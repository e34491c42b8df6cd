// A small scene that any renderer draws the same way, and the colours it must leave at fixed
// pixels of the back buffer: a vertex-coloured triangle, two overlapping blended quads, a
// textured screen rectangle, a line and a strip seen through the default camera. The tests of
// each device draw it on a real window and read the colours back through CaptureScreen.
#pragma once

#include "libs/engine/core/geometry/NiLinesData.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <cstdlib>

namespace drawn_scene
{
inline HWND OpenWindow(const char* pcClassName)
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = DefWindowProcA;
    kClass.hInstance = GetModuleHandleA(nullptr);
    kClass.lpszClassName = pcClassName;
    RegisterClassA(&kClass);
    return CreateWindowA(pcClassName, "drawn scene", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                         kClass.hInstance, nullptr);
}

// The converter the game installs, so RGBA images become the device's texture formats; the plain
// one converts only between equal formats.
struct GameImageConverter
{
    GameImageConverter() { NiImageConverter::SetCurrent(new NiExtendedImageConverter()); }
    ~GameImageConverter() { NiImageConverter::SetCurrent(new NiImageConverter()); }
};

// Unlit, vertex colours as they are, both faces drawn.
inline NiPropertyState* MakeFlatState(bool bBlend)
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
inline NiScreenPolygon* MakeRectangle(float fLeft, float fBottom, float fRight, float fTop,
                                      const NiColorA& kColor, bool bBlend)
{
    const NiPoint3 akCorners[4] = {
        {fLeft, fBottom, 0.0f}, {fRight, fBottom, 0.0f}, {fRight, fTop, 0.0f}, {fLeft, fTop, 0.0f}};
    const NiColorA akColors[4] = {kColor, kColor, kColor, kColor};
    return new NiScreenPolygon(4, akCorners, nullptr, akColors, true, MakeFlatState(bBlend));
}

class Scene
{
public:
    Scene()
    {
        // A red triangle in the lower-left corner.
        const NiPoint3 akTriangle[3] = {{0.05f, 0.05f, 0.0f}, {0.45f, 0.05f, 0.0f}, {0.05f, 0.45f, 0.0f}};
        const NiColorA akRed[3] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
        m_spTriangle = new NiScreenPolygon(3, akTriangle, nullptr, akRed, true, MakeFlatState(false));
        // An opaque blue quad and a half-transparent red one over its right half.
        m_spBlue = MakeRectangle(0.55f, 0.05f, 0.95f, 0.45f, NiColorA(0, 0, 1, 1), false);
        m_spHalfRed = MakeRectangle(0.75f, 0.05f, 0.95f, 0.45f, NiColorA(1, 0, 0, 0.5f), true);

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
        m_spScreen = new NiScreenTexture(NiSourceTexture::CreateFromPixelData(pkGreen));
        m_spScreen->AddScreenRect(16, 16, 8, 8, 0, 0);

        // A yellow strip of two triangles in front of the default camera (it looks along x, up y,
        // right z), covering the middle of the target.
        NiPoint3* pkStripVertex = new NiPoint3[4]{
            {0.5f, -0.05f, -0.05f}, {0.5f, 0.05f, -0.05f}, {0.5f, -0.05f, 0.05f}, {0.5f, 0.05f, 0.05f}};
        NiColorA* pkStripColor = new NiColorA[4]{{1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}};
        m_spStrip = new NiTriStripsData(4, pkStripVertex, nullptr, pkStripColor, nullptr, 2, 1,
                                        new unsigned short[1]{4}, new unsigned short[4]{0, 1, 2, 3});
        m_spStripState = MakeFlatState(false);

        // A white line across the top of the target.
        NiPoint3* pkLineVertex = new NiPoint3[2]{{0.5f, 0.07f, -0.2f}, {0.5f, 0.07f, 0.2f}};
        NiColorA* pkLineColor = new NiColorA[2]{{1, 1, 1, 1}, {1, 1, 1, 1}};
        m_spLine = new NiLinesData(2, pkLineVertex, pkLineColor, nullptr, new unsigned char[2]{1, 0});
    }

    // One frame on a black background; the frame is ended but not yet displayed.
    void Draw(NiRenderer* pkRenderer)
    {
        pkRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
        pkRenderer->BeginFrame();
        pkRenderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
        pkRenderer->SetCurrentPropertyState(m_spStripState);
        pkRenderer->SetCurrentEffectState(nullptr);
        pkRenderer->DrawTriStrips(m_spStrip, nullptr, NiTransform(), NiBound());
        pkRenderer->DrawLines(m_spLine, NiTransform(), NiBound());
        m_spTriangle->Draw(pkRenderer);
        m_spBlue->Draw(pkRenderer);
        m_spHalfRed->Draw(pkRenderer);
        m_spScreen->Draw(pkRenderer);
        pkRenderer->EndFrame();
    }

private:
    NiScreenPolygonPtr m_spTriangle;
    NiScreenPolygonPtr m_spBlue;
    NiScreenPolygonPtr m_spHalfRed;
    NiScreenTexturePtr m_spScreen;
    NiPointer<NiTriStripsData> m_spStrip;
    NiPropertyStatePtr m_spStripState;
    NiPointer<NiLinesData> m_spLine;
};

struct Pixel
{
    int r, g, b;
};

// One channel of a captured pixel, widened to 8 bits whatever the back buffer's layout.
inline int Channel(unsigned int uiPixel, unsigned int uiMask)
{
    if (uiMask == 0)
        return 0;
    unsigned int uiValue = uiPixel & uiMask;
    unsigned int uiMax = uiMask;
    while ((uiMax & 1) == 0)
    {
        uiMax >>= 1;
        uiValue >>= 1;
    }
    return static_cast<int>((uiValue * 255 + uiMax / 2) / uiMax);
}

// The back buffer's colour at pixel (x, y) from the top-left corner, as 8-bit channels.
inline Pixel ReadPixelAt(NiRenderer* pkRenderer, unsigned int uiX, unsigned int uiY)
{
    NiPixelRect kRect;
    kRect.m_uiLeft = kRect.m_uiRight = uiX;
    kRect.m_uiTop = kRect.m_uiBottom = uiY;
    NiPixelDataPtr spPixels = pkRenderer->CaptureScreen(&kRect);
    REQUIRE(spPixels);
    REQUIRE(spPixels->GetPixelStride() <= 4);
    unsigned int uiPixel = 0;
    for (unsigned int i = 0; i < spPixels->GetPixelStride(); ++i)
        uiPixel |= static_cast<unsigned int>(spPixels->GetPixels()[i]) << (8 * i);
    const NiPixelFormat& kFormat = spPixels->GetPixelFormat();
    return Pixel{Channel(uiPixel, kFormat.GetMask(0)), Channel(uiPixel, kFormat.GetMask(1)),
                 Channel(uiPixel, kFormat.GetMask(2))};
}

// The same at a fraction of the target (y upward).
inline Pixel ReadPixel(NiRenderer* pkRenderer, float fX, float fY)
{
    return ReadPixelAt(pkRenderer, static_cast<unsigned int>(fX * pkRenderer->GetScreenWidth()),
                       static_cast<unsigned int>((1.0f - fY) * pkRenderer->GetScreenHeight()));
}

// Within a tolerance that covers rounding and a 16-bit display's coarser channels.
inline void CheckNear(const Pixel& kPixel, int r, int g, int b)
{
    const int iTolerance = 8;
    INFO("read ", kPixel.r, ", ", kPixel.g, ", ", kPixel.b, "; expected ", r, ", ", g, ", ", b);
    CHECK(std::abs(kPixel.r - r) <= iTolerance);
    CHECK(std::abs(kPixel.g - g) <= iTolerance);
    CHECK(std::abs(kPixel.b - b) <= iTolerance);
}

// The colours the scene leaves in the back buffer once drawn.
inline void CheckPixels(NiRenderer* pkRenderer)
{
    CheckNear(ReadPixel(pkRenderer, 0.1f, 0.1f), 255, 0, 0);
    CheckNear(ReadPixel(pkRenderer, 0.6f, 0.25f), 0, 0, 255);
    CheckNear(ReadPixel(pkRenderer, 0.85f, 0.25f), 128, 0, 127);
    CheckNear(ReadPixel(pkRenderer, 0.5f, 0.5f), 255, 255, 0);
    CheckNear(ReadPixel(pkRenderer, 0.3f, 0.8f), 0, 0, 0);
    // The screen rectangle covers pixels 16-23 from the top-left corner.
    CheckNear(ReadPixelAt(pkRenderer, 20, 20), 0, 255, 0);
    // The line is one pixel thick, so its row is looked for in the band just above the strip.
    const unsigned int uiX = pkRenderer->GetScreenWidth() / 2;
    const unsigned int uiHeight = pkRenderer->GetScreenHeight();
    Pixel kBrightest = {0, 0, 0};
    for (unsigned int uiY = uiHeight * 38 / 100; uiY < uiHeight * 48 / 100; ++uiY)
    {
        const Pixel kPixel = ReadPixelAt(pkRenderer, uiX, uiY);
        if (kPixel.r + kPixel.g + kPixel.b > kBrightest.r + kBrightest.g + kBrightest.b)
            kBrightest = kPixel;
    }
    CheckNear(kBrightest, 255, 255, 255);
}
} // namespace drawn_scene
