/*
 * Drives the whole renderer against a fake Direct3D 8 device and checks the calls it logs and the
 * bytes it writes into vertex and index buffers. Scene builds the fake and a renderer on top of
 * it; a test then opens a frame, submits geometry and compares the log lines, buffer contents and
 * lock counts with exact values. Shapes keep buffers of their own, while lines, particles and
 * moved quads share a dynamic ring. Precached geometry is queued first and packed by the next
 * BeginFrame. Because the logs are compared literally, the order and number of device calls
 * matter, and tests clear the log before the step they examine.
 */
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/geometry/NiLinesData.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/render/dx8/NiDX8BufferGroupSet.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/engine/render/dx8/NiDX8RendererSpecificData.h"
#include "libs/engine/render/dx8/NiDX8VertexShader.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace NiD3D;

namespace
{
typedef std::vector<std::string> Lines;

NiDX8Renderer::CreateParams Windowed()
{
    NiDX8Renderer::CreateParams kParams;
    kParams.m_pvDeviceWindow = reinterpret_cast<void*>(0x1234);
    kParams.m_pvFocusWindow = kParams.m_pvDeviceWindow;
    return kParams;
}

// A quad of two triangles with normals, colours and one texture set.
NiTriShapeData* MakeQuad()
{
    // The arrays are allocated with new[] and not freed here: the shape data takes them over, and
    // precaching may later let them go.
    NiPoint3* pkVertex = new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    NiPoint3* pkNormal = new NiPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    NiColorA* pkColor = new NiColorA[4]{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    NiPoint2* pkTexture = new NiPoint2[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return new NiTriShapeData(4, pkVertex, pkNormal, pkColor, pkTexture, 2,
                              new unsigned short[6]{0, 1, 2, 0, 2, 3});
}

// Two bones over a triangle; vertex 1 is shared half and half.
struct Skin
{
    // The weights of each vertex add up to 1: vertices 0 and 2 belong wholly to bone 0, and vertex
    // 1 takes 0.5 from each bone. Moving bone 1 therefore moves vertex 1 by half the distance and
    // leaves the others where they are.
    Skin()
    {
        spData = new NiSkinData(NiTransform(), 2);
        const NiSkinData::VertexWeight akFirst[3] = {{0, 1.0f}, {1, 0.5f}, {2, 1.0f}};
        const NiSkinData::VertexWeight akSecond[1] = {{1, 0.5f}};
        spData->SetBoneWeights(0, 3, akFirst);
        spData->SetBoneWeights(1, 1, akSecond);
        spInstance = new NiSkinInstance(spData, nullptr);
        for (unsigned int i = 0; i < 2; ++i)
        {
            aspBones[i] = new NiNode();
            spInstance->SetBone(i, aspBones[i]);
        }
    }
    NiSkinDataPtr spData;
    NiSkinInstancePtr spInstance;
    // Holding the nodes here keeps them alive as long as the skin and lets a test move a bone
    // after the instance was set up.
    NiPointer<NiNode> aspBones[2];
};

NiTriShapeData* MakeTriangle()
{
    // Without normals and colours a vertex is 12 bytes of position and 8 of texture coordinates,
    // 20 in all, which the skinning test uses for its offsets.
    NiPoint3* pkVertex = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    NiPoint2* pkTexture = new NiPoint2[3]{{0, 0}, {1, 0}, {0, 1}};
    return new NiTriShapeData(3, pkVertex, nullptr, nullptr, pkTexture, 1, new unsigned short[3]{0, 1, 2});
}

struct Scene
{
    explicit Scene(unsigned int uiBlendMatrices = 4, unsigned int uiWidth = 320)
    {
        // The caps and window size must be in place before Create, since the renderer is set up
        // from what the fake reports at that moment.
        kD3D->m_kHalCaps.MaxVertexBlendMatrices = uiBlendMatrices;
        kD3D->m_uiWindowWidth = uiWidth;
        spRenderer = NiDX8Renderer::Create(Windowed());
        // Stops the test at once when creation fails, before the device pointer is used.
        REQUIRE(spRenderer);
        pkDevice = kD3D->m_pkLastDevice;
        // Creation logs calls of its own; dropping them leaves each test with only the calls it
        // causes.
        pkDevice->m_kLog.clear();
    }
    // The text matches both DrawPrimitive and DrawIndexedPrimitive, so an unexpected draw of
    // either kind makes a comparison fail.
    Lines Draws() const { return pkDevice->Lines("Draw"); }
    // Declared before the renderer, so it is constructed first and destroyed last: the renderer is
    // let go while the fake still exists.
    FakeDirect3DScope kD3D;
    NiDX8RendererPtr spRenderer;
    FakeDevice* pkDevice = nullptr;
};
} // namespace

TEST_CASE("tri shape: packed once into a vertex and an index buffer, drawn as an indexed list")
{
    Scene kScene;
    NiPointer<NiTriShapeData> spQuad = MakeQuad();
    NiTransform kWorld;
    kWorld.m_Translate = NiPoint3(5, 6, 7);
    // Outside BeginFrame and EndFrame a draw is refused, and not a single device call is made for
    // it.
    CHECK_FALSE(kScene.spRenderer->DrawTriShape(spQuad, nullptr, kWorld, NiBound()));
    CHECK(kScene.pkDevice->m_kLog.empty());

    kScene.spRenderer->BeginFrame();
    CHECK(kScene.spRenderer->DrawTriShape(spQuad, nullptr, kWorld, NiBound()));
    // The format fixes the stride: 12 bytes of position, 12 of normal, 4 of colour and 8 of
    // texture coordinates make 36. Four vertices take 144 bytes, and six 16-bit indices take 12.
    const unsigned int uiFVF = FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1;
    CHECK(kScene.pkDevice->Lines("Create") ==
          Lines{"CreateVertexBuffer 144 8 " + FakeDevice::Num(uiFVF) + " 1", "CreateIndexBuffer 12 8 101 1"});
    CHECK(kScene.pkDevice->Lines("SetStreamSource") == Lines{"SetStreamSource 0 vb0 36"});
    CHECK(kScene.pkDevice->Lines("SetIndices") == Lines{"SetIndices ib0 0"});
    CHECK(kScene.pkDevice->Lines("SetVertexShader") == Lines{"SetVertexShader " + FakeDevice::Num(uiFVF)});
    // The arguments are primitive type, lowest index, vertex count, first index and primitive
    // count: a triangle list over 4 vertices, from index 0, with 2 triangles.
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 4 0 2"});
    // The translation sits in elements 12 to 14 of the row-major matrix, so the x of 5 is at 12
    // and the z of 7 at 14.
    CHECK(kScene.pkDevice->m_kTransforms[TS_WORLD][12] == 5.0f);
    CHECK(kScene.pkDevice->m_kTransforms[TS_WORLD][14] == 7.0f);
    FakeIndexBuffer* pkIndices = kScene.pkDevice->m_kIndexBuffers[0];
    // Byte 8 is the fifth index of 0, 1, 2, 0, 2, 3, the first place where the second triangle
    // differs from a plain count.
    CHECK(pkIndices->At<unsigned short>(8) == 2);
    // Vertex 2 starts at byte 72, and its y follows 4 bytes later.
    CHECK(kScene.pkDevice->m_kVertexBuffers[0]->At<float>(36 * 2 + 4) == 1.0f);

    // Unchanged data is drawn from its buffers; changed data is written into the same ones.
    kScene.pkDevice->m_kLog.clear();
    CHECK(kScene.spRenderer->DrawTriShape(spQuad, nullptr, kWorld, NiBound()));
    CHECK(kScene.pkDevice->Lines("Create").empty());
    // The lock count shows whether data was packed again: it stays at 1, the lock of the first
    // draw.
    CHECK(kScene.pkDevice->m_kVertexBuffers[0]->m_kLocks.size() == 1);
    spQuad->GetVertices()[2] = NiPoint3(3, 3, 3);
    // The vertex was written through a plain pointer, so the change has to be marked for the next
    // draw to pack it.
    spQuad->MarkChanged(1);
    CHECK(kScene.spRenderer->DrawTriShape(spQuad, nullptr, kWorld, NiBound()));
    CHECK(kScene.pkDevice->Lines("Create").empty());
    CHECK(kScene.pkDevice->m_kVertexBuffers[0]->At<float>(36 * 2) == 3.0f);
    // The draw that packs the data also clears its marks; otherwise each later draw would pack it
    // once more.
    CHECK(spQuad->GetChangeFlags() == 0);
    kScene.spRenderer->EndFrame();

    // Dying data takes its buffers with it.
    spQuad = nullptr;
    CHECK(kScene.pkDevice->LiveVertexBuffers() == 0);
    CHECK(kScene.pkDevice->LiveIndexBuffers() == 0);
}

TEST_CASE("strips draw one indexed strip per strip; a failed vertex buffer draws nothing")
{
    Scene kScene;
    NiPoint3* pkVertex = new NiPoint3[5]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    // Two strips of 4 and 3 indices lie one after the other in a single list of 7. A strip of n
    // indices gives n - 2 triangles, so they make 2 and 1, the 3 passed as the total.
    NiPointer<NiTriStripsData> spStrips =
        new NiTriStripsData(5, pkVertex, nullptr, nullptr, nullptr, 3, 2, new unsigned short[2]{4, 3},
                            new unsigned short[7]{0, 1, 2, 3, 2, 3, 4});
    kScene.spRenderer->BeginFrame();
    CHECK(kScene.spRenderer->DrawTriStrips(spStrips, nullptr, NiTransform(), NiBound()));
    // Both strips are drawn from the same buffers; the second starts at index 4, right behind the
    // first one's four indices.
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 5 0 5 0 2", "DrawIndexedPrimitive 5 0 5 4 1"});
    CHECK(kScene.pkDevice->Lines("CreateIndexBuffer") == Lines{"CreateIndexBuffer 14 8 101 1"});

    kScene.pkDevice->m_kLog.clear();
    // The strips already have their buffers, so the failure hits only the quad, which has to
    // create new ones.
    kScene.pkDevice->m_bFailBuffers = true;
    NiPointer<NiTriShapeData> spQuad = MakeQuad();
    kScene.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound());
    CHECK(kScene.Draws().empty());
    kScene.spRenderer->EndFrame();
}

TEST_CASE("screen polygon: a fan in screen space, the camera's matrices restored afterwards")
{
    Scene kScene;
    NiPoint3 akCorners[4] = {{0.1f, 0.1f, 0.0f}, {0.9f, 0.1f, 0.0f}, {0.9f, 0.9f, 1.0f}, {0.1f, 0.9f, 0.0f}};
    NiColorA akColors[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    // Corners are given as fractions of the screen with a depth from 0 to 1 as z. There are no
    // texture coordinates, so a vertex is 12 bytes of position and 4 of colour.
    NiScreenPolygonPtr spPolygon = new NiScreenPolygon(4, akCorners, nullptr, akColors, true);
    // Taken before the draw, as the polygon replaces the projection with one of its own.
    const std::array<float, 16> kProjection = kScene.pkDevice->m_kTransforms[TS_PROJECTION];
    kScene.spRenderer->BeginFrame();
    kScene.spRenderer->DrawScreenPolygon(spPolygon);
    CHECK(kScene.Draws() == Lines{"DrawPrimitive 6 0 2"});
    // View, projection and world are set for the polygon, and then view and projection are set
    // back. The world matrix is not put back, so a later draw has to set its own.
    CHECK(kScene.pkDevice->Lines("SetTransform") ==
          Lines{"SetTransform 2", "SetTransform 3", "SetTransform 256", "SetTransform 2", "SetTransform 3"});
    CHECK(kScene.pkDevice->m_kTransforms[TS_PROJECTION] == kProjection);
    // Positions take w = near + (far - near) z: the default camera has near 0.1 and far 1.
    FakeVertexBuffer* pkBuffer = kScene.pkDevice->m_kVertexBuffers[0];
    CHECK(pkBuffer->m_kDesc.FVF == (FVF_XYZ | FVF_DIFFUSE));
    // Corner 0 has depth 0, so w = 0.1 + 0.9 * 0 = 0.1 and its x is stored as 0.1 * 0.1 = 0.01.
    CHECK(pkBuffer->At<float>(0) == doctest::Approx(0.01f));
    // Corner 2 starts at byte 32. Its depth of 1 gives w = 0.1 + 0.9 * 1 = 1, so the stored z is 1
    // and x keeps its 0.9.
    CHECK(pkBuffer->At<float>(32 + 8) == doctest::Approx(1.0f));
    CHECK(pkBuffer->At<float>(32) == doctest::Approx(0.9f));
    CHECK(pkBuffer->At<unsigned int>(12) == 0xFFFF0000u);
    CHECK(spPolygon->GetChanged() == 0);
    kScene.spRenderer->EndFrame();
}

TEST_CASE("screen polygon moved after its first draw: the quad goes through the dynamic ring, its own buffer untouched")
{
    // Rewriting a buffer the device may still be reading waits for everything queued before it:
    // a quad that moves every frame (a marker over a footballer) must not lock its own buffer
    // again; a triangle still repacks in place.
    Scene kScene;
    NiPoint3 akQuad[4] = {{0.1f, 0.1f, 0.0f}, {0.2f, 0.1f, 0.0f}, {0.2f, 0.2f, 0.0f}, {0.1f, 0.2f, 0.0f}};
    NiPoint3 akTriangle[3] = {{0.5f, 0.5f, 0.0f}, {0.6f, 0.5f, 0.0f}, {0.6f, 0.6f, 0.0f}};
    NiScreenPolygonPtr spQuad = new NiScreenPolygon(4, akQuad, nullptr, nullptr, true);
    NiScreenPolygonPtr spTriangle = new NiScreenPolygon(3, akTriangle, nullptr, nullptr, true);
    kScene.spRenderer->BeginFrame();
    kScene.spRenderer->DrawScreenPolygon(spQuad);
    kScene.spRenderer->DrawScreenPolygon(spTriangle);
    // Each polygon got a buffer of its own at its first draw, in drawing order, so buffer 0 is the
    // quad's and buffer 1 the triangle's.
    REQUIRE(kScene.pkDevice->m_kVertexBuffers.size() == 2);
    FakeVertexBuffer* pkOwn = kScene.pkDevice->m_kVertexBuffers[0];
    FakeVertexBuffer* pkTriangleOwn = kScene.pkDevice->m_kVertexBuffers[1];
    CHECK(pkOwn->m_kLocks.size() == 1);

    // Unchanged: drawn from its own buffer as packed.
    kScene.pkDevice->m_kLog.clear();
    kScene.spRenderer->DrawScreenPolygon(spQuad);
    CHECK(kScene.Draws() == Lines{"DrawPrimitive 6 0 2"});
    CHECK(pkOwn->m_kLocks.size() == 1);

    // Moved twice: each move is drawn where it went (x at depth 0 takes w = near = 0.1).
    for (const float fX : {0.3f, 0.4f})
    {
        CAPTURE(fX);
        spQuad->GetVertices()[0].x = fX;
        // The corner is changed through a plain pointer, so the polygon must be told; an unmarked
        // quad is drawn from its old buffer.
        spQuad->SetChanged(1);
        kScene.pkDevice->m_kLog.clear();
        kScene.spRenderer->DrawScreenPolygon(spQuad);
        // A moved quad is drawn as an indexed list of two triangles and no longer as a fan, which
        // tells the two paths apart in the log.
        CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 4 0 2"});
        CHECK(pkOwn->m_kLocks.size() == 1);
        // The count is 3 after both moves: the first creates the ring buffer and the second reuses
        // it.
        REQUIRE(kScene.pkDevice->m_kVertexBuffers.size() == 3);
        FakeVertexBuffer* pkRing = kScene.pkDevice->m_kVertexBuffers[2];
        REQUIRE_FALSE(pkRing->m_kLocks.empty());
        const auto& kLock = pkRing->m_kLocks.back();
        // Either flag keeps the processor from waiting: one promises not to touch data already
        // queued, the other asks for fresh memory.
        CHECK((kLock.m_uiFlags == LOCK_NOOVERWRITE || kLock.m_uiFlags == LOCK_DISCARD));
        // The ring moves on with each write, so the quad is looked up at the offset of the latest
        // lock; x = 0.3 is stored as 0.03, x = 0.4 as 0.04.
        CHECK(pkRing->At<float>(kLock.m_uiOffset) == doctest::Approx(0.1f * fX));
    }

    spTriangle->GetVertices()[0].x = 0.55f;
    spTriangle->SetChanged(1);
    kScene.pkDevice->m_kLog.clear();
    kScene.spRenderer->DrawScreenPolygon(spTriangle);
    CHECK(kScene.Draws() == Lines{"DrawPrimitive 6 0 1"});
    // The triangle does lock its own buffer a second time, in contrast to the quad, and its moved
    // x is stored as 0.55 * 0.1 = 0.055.
    CHECK(pkTriangleOwn->m_kLocks.size() == 2);
    CHECK(pkTriangleOwn->At<float>(0) == doctest::Approx(0.055f));
    kScene.spRenderer->EndFrame();
}

TEST_CASE("screen polygons: neighbouring quads that draw alike go in one indexed list, the rest one by one")
{
    Scene kScene;
    // Each quad owns its state and alpha property, as a menu's decals do; quads 0 to 2 blend
    // alike, quad 3 does not, quad 4 is a triangle.
    NiPoint3 akCorners[5][4];
    NiColorA akColors[4] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    NiPoint2 akUV[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    std::vector<NiScreenPolygonPtr> kPolygons;
    // The draw call takes an array of plain pointers; kPolygons holds the references that keep the
    // polygons alive meanwhile.
    std::vector<NiScreenPolygon*> kDrawn;
    for (int i = 0; i < 5; ++i)
    {
        const float x = 0.1f * static_cast<float>(i);
        akCorners[i][0] = {x, 0.1f, 0.0f};
        akCorners[i][1] = {x + 0.05f, 0.1f, 0.0f};
        akCorners[i][2] = {x + 0.05f, 0.2f, 0.0f};
        akCorners[i][3] = {x, 0.2f, 0.0f};
        // A separate state for each polygon means that they can only be found alike by comparing
        // what the states say, not by comparing pointers.
        NiPropertyStatePtr spState = new NiPropertyState();
        NiAlphaProperty* pkAlpha = new NiAlphaProperty();
        pkAlpha->SetAlphaBlending(i != 3);
        spState->SetProperty(pkAlpha);
        // The last polygon uses just the first three of its four corners. It blends like the first
        // three quads but cannot join their run.
        kPolygons.push_back(new NiScreenPolygon(i == 4 ? 3 : 4, akCorners[i], akUV, akColors, true, spState));
        kDrawn.push_back(kPolygons.back());
    }
    CHECK(kPolygons[0]->DrawsLike(*kPolygons[2]));
    CHECK_FALSE(kPolygons[2]->DrawsLike(*kPolygons[3]));
    CHECK_FALSE(kPolygons[3]->DrawsLike(*kPolygons[4]));
    const std::array<float, 16> kProjection = kScene.pkDevice->m_kTransforms[TS_PROJECTION];
    kScene.spRenderer->BeginFrame();
    kScene.spRenderer->DrawScreenPolygons(kDrawn.data(), static_cast<unsigned int>(kDrawn.size()));
    // The run of three quads gives 12 vertices and 6 triangles in one draw. The unblended quad and
    // the triangle follow as fans, so the order of the array is kept.
    CHECK(kScene.Draws() ==
          Lines{"DrawIndexedPrimitive 4 0 12 0 6", "DrawPrimitive 6 0 2", "DrawPrimitive 6 0 1"});
    CHECK(kScene.pkDevice->m_kTransforms[TS_PROJECTION] == kProjection);
    // The run's vertices follow one another, each quad's as its fan has them.
    FakeVertexBuffer* pkRun = kScene.pkDevice->m_kVertexBuffers[0];
    const unsigned int uiStride = 24;
    CHECK(pkRun->m_kDesc.FVF == (FVF_XYZ | FVF_DIFFUSE | FVF_TEX1));
    // Vertex 4 is the first corner of quad 1: x = 0.1, multiplied by w = 0.1 at depth 0.
    CHECK(pkRun->At<float>(4 * uiStride) == doctest::Approx(0.1f * 0.1f));
    // Vertex 9 is the second corner of quad 2, with x = 0.2 + 0.05 = 0.25 before the
    // multiplication by w.
    CHECK(pkRun->At<float>(9 * uiStride) == doctest::Approx(0.25f * 0.1f));
    CHECK(pkRun->At<unsigned int>(11 * uiStride + 12) == 0xFF00FF00u);
    // Vertex 10 is the third corner of quad 2; its u of 1 lies behind 12 bytes of position and 4
    // of colour.
    CHECK(pkRun->At<float>(10 * uiStride + 16) == 1.0f);
    FakeIndexBuffer* pkIndices = kScene.pkDevice->m_kIndexBuffers[0];
    // Index 16 is the fifth of quad 2. The pattern 0, 1, 2, 0, 2, 3 has 2 there, and the quad's
    // vertices start at 8, which gives 10.
    CHECK(pkIndices->At<unsigned short>(2 * (2 * 6 + 4)) == 10);
    kScene.spRenderer->EndFrame();
}

TEST_CASE("screen texture: pre-transformed quads, edges wrapped round the target, its own states")
{
    Scene kScene(4, 640);
    NiScreenTexturePtr spText = new NiScreenTexture(nullptr);
    // The arguments begin with top, left, width and height in pixels. A left edge of -10 lies
    // outside the target on purpose, to be wrapped.
    spText->AddScreenRect(5, -10, 20, 10, 0, 0, NiColorA(1, 1, 1, 0.5f));
    spText->AddScreenRect(700, 30, 4, 4, 0, 0);
    NiPropertyStatePtr spOwn = new NiPropertyState();
    kScene.spRenderer->SetCurrentPropertyState(spOwn);
    kScene.spRenderer->BeginFrame();
    kScene.spRenderer->DrawScreenTexture(spText);
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 8 0 4"});
    // The text is drawn with states of its own, but the caller's property state has to be current
    // again afterwards.
    CHECK(kScene.spRenderer->GetCurrentPropertyState() == spOwn);
    // Blending is switched on exactly once, since both rectangles go out in the same draw.
    CHECK(std::count(kScene.pkDevice->m_kLog.begin(), kScene.pkDevice->m_kLog.end(), "SetRenderState 27 1") ==
          1);
    FakeVertexBuffer* pkBuffer = kScene.pkDevice->m_kVertexBuffers[0];
    CHECK(pkBuffer->m_kDesc.FVF == (FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1));
    // A pre-transformed vertex has a fourth position value, so it takes 16 + 4 + 8 = 28 bytes.
    const unsigned int uiStride = 28;
    // The left edge wraps to 640 - 10 = 630, and half a pixel is taken off to line texels up with
    // pixels: 629.5.
    CHECK(pkBuffer->At<float>(0) == 629.5f);
    CHECK(pkBuffer->At<float>(4) == 4.5f);
    // The right edge is the wrapped left plus the width, 630 + 20 - 0.5. It may pass the target's
    // 640, since only the starting edge wraps and the rectangle stays whole.
    CHECK(pkBuffer->At<float>(2 * uiStride) == 649.5f);
    // Vertex 1 is the lower left corner: top 5 plus height 10, less the half pixel.
    CHECK(pkBuffer->At<float>(uiStride + 4) == 14.5f);
    CHECK(pkBuffer->At<float>(12) == 1.0f);
    // The alpha of 0.5 becomes 0x80 in the top byte, above full red, green and blue.
    CHECK(pkBuffer->At<unsigned int>(16) == 0x80FFFFFFu);
    // The second rectangle's top 700 wraps on the 240-high target to 220.
    CHECK(pkBuffer->At<float>(4 * uiStride + 4) == 219.5f);
    FakeIndexBuffer* pkIndices = kScene.pkDevice->m_kIndexBuffers[0];
    // The second rectangle's indices begin at place 6 and refer to vertices 4 to 7, so the first
    // of them is 4 and the last 7.
    CHECK(pkIndices->At<unsigned short>(2 * 6) == 4);
    CHECK(pkIndices->At<unsigned short>(2 * 11) == 7);

    // Without rectangles nothing is drawn.
    kScene.pkDevice->m_kLog.clear();
    spText->RemoveAllScreenRects();
    kScene.spRenderer->DrawScreenTexture(spText);
    CHECK(kScene.Draws().empty());
    kScene.spRenderer->EndFrame();
}

TEST_CASE("lines and particles go through the dynamic ring; no particle draws nothing")
{
    Scene kScene;
    kScene.spRenderer->BeginFrame();
    NiPoint3* pkVertex = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    NiColorA* pkColor = new NiColorA[3]{{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    NiPoint2* pkTexture = new NiPoint2[3]{{0, 0}, {0.5f, 0}, {1, 0}};
    // A flag of 1 joins a vertex to the next one. The flags 1, 1, 0 give the segments 0-1 and 1-2
    // and leave the last vertex unjoined.
    NiPointer<NiLinesData> spLines =
        new NiLinesData(3, pkVertex, pkColor, pkTexture, new unsigned char[3]{1, 1, 0});
    CHECK(kScene.spRenderer->DrawLines(spLines, NiTransform(), NiBound()));
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 2 0 3 0 2"});
    const unsigned int uiLineFVF = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;
    // The ring is larger than the 72 bytes these three vertices need, so that later draws find
    // room behind them. Its usage and pool differ from the buffers that shapes keep for
    // themselves.
    CHECK(kScene.pkDevice->Lines("CreateVertexBuffer") ==
          Lines{"CreateVertexBuffer 2048 520 " + FakeDevice::Num(uiLineFVF) + " 0"});
    FakeVertexBuffer* pkRing = kScene.pkDevice->m_kVertexBuffers[0];
    // The colour comes before the texture coordinates, as the format reads them.
    CHECK(pkRing->At<unsigned int>(24 + 12) == 0xFF00FF00u);
    CHECK(pkRing->At<float>(24 + 16) == 0.5f);

    kScene.pkDevice->m_kLog.clear();
    NiPointer<NiParticlesData> spNone = new NiParticlesData(1, new NiPoint3[1], nullptr, nullptr);
    // There is an array for one particle, but the active count decides: with 0 the draw answers
    // false and touches no device state.
    spNone->SetActiveVertexCount(0);
    CHECK_FALSE(kScene.spRenderer->DrawParticles(spNone, NiTransform(), NiBound()));
    CHECK(kScene.pkDevice->m_kLog.empty());

    NiPointer<NiParticlesData> spTwo =
        new NiParticlesData(2, new NiPoint3[2]{{0, 0, 0}, {10, 0, 0}}, nullptr, nullptr);
    spTwo->SetRadius(2.0f);
    CHECK(kScene.spRenderer->DrawParticles(spTwo, NiTransform(), NiBound()));
    // Each particle becomes a quad of 4 vertices and 2 triangles, so two particles need 8 vertices
    // and 4 triangles.
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 8 0 4"});
    // Same format as the lines: the quads follow them in the ring without overwriting them.
    CHECK(kScene.pkDevice->m_kVertexBuffers.size() == 1);
    REQUIRE(pkRing->m_kLocks.size() == 2);
    // The three line vertices fill 3 * 24 = 72 bytes, and the particles are written directly after
    // them.
    CHECK(pkRing->m_kLocks[1].m_uiOffset == 72);
    CHECK(pkRing->m_kLocks[1].m_uiFlags == LOCK_NOOVERWRITE);
    // The second argument is the base vertex: byte 72 divided by the stride of 24 is 3. It lets
    // the quad indices start from 0 wherever the vertices landed in the ring.
    CHECK(kScene.pkDevice->Lines("SetIndices").back() == "SetIndices ib1 3");
    // The default camera looks along x with up y and right z: corner 0 is P - 2 (R + U).
    const unsigned int uiBase = 72;
    // For the particle at the origin with radius 2, corner 0 is 0 in x and -2 in both y and z.
    CHECK(pkRing->At<float>(uiBase) == 0.0f);
    CHECK(pkRing->At<float>(uiBase + 4) == -2.0f);
    CHECK(pkRing->At<float>(uiBase + 8) == -2.0f);
    // The particles have no colours of their own, so opaque white is written for them.
    CHECK(pkRing->At<unsigned int>(uiBase + 12) == 0xFFFFFFFFu);
    // Corner 1 is P + 2 (R - U): the quad turns the way the Direct3D 7 renderer's do, so that
    // the default culling keeps the side facing the camera.
    CHECK(pkRing->At<float>(uiBase + 24 + 4) == -2.0f);
    CHECK(pkRing->At<float>(uiBase + 24 + 8) == 2.0f);
    CHECK(pkRing->At<float>(uiBase + 2 * 24 + 16) == 1.0f);
    // Index 10 is the fifth of the second quad, whose vertices start at 4, so it is 4 + 2 = 6.
    CHECK(kScene.pkDevice->m_kIndexBuffers.back()->At<unsigned short>(2 * 10) == 6);
    kScene.spRenderer->EndFrame();
}

TEST_CASE("skinned shapes: software deformation below 4 blend matrices, partitions with bone matrices above")
{
    for (unsigned int uiMatrices : {2u, 4u})
    {
        CAPTURE(uiMatrices);
        Scene kScene(uiMatrices);
        // A new skin for each round, since drawing with four matrices attaches a partition to the
        // skin data and the other round expects none.
        Skin kSkin;
        kSkin.aspBones[1]->SetTranslate(NiPoint3(0, 0, 4));
        // The world transform follows from the local one only through Update; without it the draw
        // would still see the bone at the origin.
        kSkin.aspBones[1]->Update(0.0f);
        NiPointer<NiTriShapeData> spShape = MakeTriangle();
        kScene.spRenderer->BeginFrame();
        CHECK(kScene.spRenderer->DrawTriShape(spShape, kSkin.spInstance, NiTransform(), NiBound()));
        CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 3 0 1"});
        FakeVertexBuffer* pkBuffer = kScene.pkDevice->m_kVertexBuffers[0];
        // With too few matrices the renderer deforms the vertices itself and writes ordinary ones.
        // No partition is built and no second world matrix is set.
        if (uiMatrices == 2)
        {
            CHECK_FALSE(kSkin.spData->GetSkinPartition());
            CHECK(pkBuffer->m_kDesc.FVF == (FVF_XYZ | FVF_TEX1));
            // Vertex 1 is moved halfway towards the second bone.
            CHECK(pkBuffer->At<float>(20 + 8) == doctest::Approx(2.0f));
            CHECK(kScene.pkDevice->Lines("SetTransform 257").empty());
        }
        else
        {
            REQUIRE(kSkin.spData->GetSkinPartition());
            // Room for three weights makes the position part 24 bytes, and with the texture
            // coordinates the stride is 32 where the software path has 20.
            CHECK(pkBuffer->m_kDesc.FVF == (FVF_XYZB3 | FVF_TEX1));
            // Bones per vertex 0-4 blend with 0, 1, 1, 2, 3 weights.
            const unsigned int auiBlend[5] = {0, 1, 1, 2, 3};
            // The last weight is not stored, because the device takes it as what the others leave
            // to 1. Two bones therefore need one weight, and the table gives 1 for them.
            const unsigned int uiBones =
                kSkin.spData->GetSkinPartition()->GetPartitions()[0].m_usBonesPerVertex;
            REQUIRE(uiBones >= 2);
            CHECK(kScene.pkDevice->Lines("SetRenderState 151") ==
                  Lines{"SetRenderState 151 " + FakeDevice::Num(auiBlend[uiBones])});
            CHECK(kScene.pkDevice->Lines("SetTransform 257") == Lines{"SetTransform 257"});
            // Bone 1's translation of 4 along z goes to the device as the second world matrix.
            CHECK(kScene.pkDevice->m_kTransforms[WorldMatrix(1)][14] == 4.0f);
            CHECK(pkBuffer->At<float>(32 + 8) == 0.0f); // undeformed: the device blends
        }
        kScene.spRenderer->EndFrame();
    }
}

TEST_CASE("batches: nothing for an empty batch; one pass set-up for all the shapes queued")
{
    Scene kScene;
    kScene.spRenderer->BeginFrame();
    // Cleared after BeginFrame, so that the empty batch alone answers for whatever is in the log.
    kScene.pkDevice->m_kLog.clear();
    kScene.spRenderer->BeginBatch(nullptr, nullptr);
    kScene.spRenderer->EndBatch();
    CHECK(kScene.pkDevice->m_kLog.empty());

    NiPointer<NiTriShapeData> spFirst = MakeQuad();
    NiPointer<NiTriShapeData> spSecond = MakeTriangle();
    NiTransform kSecondWorld;
    kSecondWorld.m_Translate = NiPoint3(0, 9, 0);
    kScene.spRenderer->BeginBatch(nullptr, nullptr);
    kScene.spRenderer->BatchTriShape(spFirst, nullptr, NiTransform(), NiBound());
    kScene.spRenderer->BatchTriShape(spSecond, nullptr, kSecondWorld, NiBound());
    // Queuing draws nothing; the shapes wait for EndBatch, which then draws them in the order they
    // were added.
    CHECK(kScene.Draws().empty());
    kScene.spRenderer->EndBatch();
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 4 0 2", "DrawIndexedPrimitive 4 0 3 0 1"});
    // The fake keeps the latest matrix of each kind, so after the batch this is the second
    // shape's, with its y of 9.
    CHECK(kScene.pkDevice->m_kTransforms[TS_WORLD][13] == 9.0f);
    kScene.spRenderer->EndFrame();
}

TEST_CASE("precaching: buffers filled at the next frame start, the data's arrays let go, a reset survived")
{
    Scene kScene;
    NiPointer<NiTriShapeData> spQuad = MakeQuad();
    // A copy made while all the arrays still exist, to compare with the bound after they are gone.
    const NiBound kBound = spQuad->GetBound();
    NiPointer<NiTriShape> spShape = new NiTriShape(spQuad);
    CHECK(kScene.spRenderer->PrecacheGeometry(spShape, 0x11, nullptr, 0, 0));
    CHECK(kScene.spRenderer->PrecacheGeometry(spShape, 0x11, nullptr, 0, 0));
    // Precaching the same shape twice leaves one entry in the queue, so it is packed once.
    CHECK(kScene.spRenderer->GetPendingPackCount() == 1);
    CHECK(kScene.Draws().empty());
    REQUIRE(kScene.pkDevice->m_kVertexBuffers.size() == 1);
    FakeVertexBuffer* pkBuffer = kScene.pkDevice->m_kVertexBuffers[0];
    // The buffer is created at once but not locked: filling it is left to the next BeginFrame.
    CHECK(pkBuffer->m_kLocks.empty());

    kScene.spRenderer->BeginFrame();
    CHECK(kScene.spRenderer->GetPendingPackCount() == 0);
    CHECK(pkBuffer->m_kLocks.size() == 1);
    CHECK(pkBuffer->At<float>(36 * 2) == 1.0f);
    // Vertex 2 is blue. Its colour follows 12 bytes of position and 12 of normal, hence the 24.
    CHECK(pkBuffer->At<unsigned int>(36 * 2 + 24) == 0xFF0000FFu);
    REQUIRE(kScene.pkDevice->m_kIndexBuffers.size() == 1);
    // Direct3D restores managed buffers after a reset. That matters here because the arrays needed
    // to fill them again are let go.
    CHECK(kScene.pkDevice->m_kIndexBuffers[0]->m_kDesc.Pool == POOL_MANAGED);
    // Only the positions stay with the data; its bound is kept.
    CHECK(spQuad->GetVertices());
    CHECK_FALSE(spQuad->GetNormals());
    CHECK_FALSE(spQuad->GetColors());
    CHECK_FALSE(spQuad->GetTextures());
    CHECK_FALSE(spQuad->GetTriList());
    CHECK(spQuad->GetBound().GetRadius() == kBound.GetRadius());

    CHECK(kScene.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound()));
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 4 0 2"});
    // Still the single lock from BeginFrame: the draw uses the precached contents and must not
    // pack from arrays that no longer exist.
    CHECK(pkBuffer->m_kLocks.size() == 1);
    kScene.spRenderer->EndFrame();

    // A device reset keeps the managed buffers: the shape still draws although its lists are gone.
    kScene.pkDevice->m_kLog.clear();
    // The device reports that it was lost and can now be reset, which BeginFrame has to do before
    // anything is drawn.
    kScene.pkDevice->m_kCooperative = {Code(ERR_DEVICENOTRESET)};
    kScene.spRenderer->BeginFrame();
    CHECK(kScene.pkDevice->Lines("Reset") == Lines{"Reset"});
    CHECK(kScene.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound()));
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 4 0 2"});
    // The same index buffer is bound anew, since a reset drops the device's bindings while the
    // buffer itself lives on.
    CHECK(kScene.pkDevice->Lines("SetIndices") == Lines{"SetIndices ib0 0"});
    kScene.spRenderer->EndFrame();
}

TEST_CASE("precaching: objects that cannot be precached answer false and queue nothing")
{
    Skin kSkin;
    NiPointer<NiTriShape> spSkinned = new NiTriShape(MakeTriangle());
    spSkinned->SetSkinInstance(kSkin.spInstance);
    {
        // The block ends this scene before the next one is created, so each renderer has its own
        // fake with its own caps.
        Scene kThree(3);
        // Three blend matrices are not enough for the hardware path. The software path deforms the
        // vertices by the current bones, so there is nothing lasting to pack.
        CHECK_FALSE(kThree.spRenderer->PrecacheGeometry(spSkinned, 0, nullptr, 0, 0));
        CHECK_FALSE(kThree.spRenderer->PrecacheGeometry(nullptr, 0, nullptr, 0, 0));
        NiPointer<NiNode> spNode = new NiNode();
        CHECK_FALSE(kThree.spRenderer->PrecacheGeometry(spNode, 0, nullptr, 0, 0));
        CHECK(kThree.spRenderer->GetPendingPackCount() == 0);
    }

    // With enough blend matrices each partition is queued once.
    Scene kFour(4);
    CHECK(kFour.spRenderer->PrecacheGeometry(spSkinned, 0, nullptr, 0, 0));
    // The triangle with two bones fits into a single partition, so one pack is waiting.
    CHECK(kFour.spRenderer->GetPendingPackCount() == 1);
    kFour.spRenderer->BeginFrame();
    CHECK(kFour.spRenderer->GetPendingPackCount() == 0);
    // The same layout as in the skinned draw with four matrices: position, three weights and
    // texture coordinates.
    CHECK(kFour.pkDevice->m_kVertexBuffers[0]->m_kDesc.FVF == (FVF_XYZB3 | FVF_TEX1));
    kFour.spRenderer->EndFrame();
}

TEST_CASE("draws switch lighting by their vertex-colour property")
{
    Scene kScene;
    NiPointer<NiTriShapeData> spQuad = MakeQuad();
    NiPropertyStatePtr spUnlit = new NiPropertyState();
    NiVertexColorProperty* pkColors = new NiVertexColorProperty();
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    // Colours taken as emissive, with only the emissive part lit, need no light calculation, so
    // lighting can be off.
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    spUnlit->SetProperty(pkColors);
    kScene.spRenderer->BeginFrame();
    kScene.pkDevice->m_kLog.clear();
    kScene.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound());
    // With no property state set, the draw turns lighting on.
    CHECK(kScene.pkDevice->Lines("SetRenderState 137") == Lines{"SetRenderState 137 1"});
    kScene.spRenderer->SetCurrentPropertyState(spUnlit);
    kScene.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound());
    // The log was not cleared in between, so the first draw's line is still there and the second
    // draw adds the one that turns lighting off.
    CHECK(kScene.pkDevice->Lines("SetRenderState 137") ==
          Lines{"SetRenderState 137 1", "SetRenderState 137 0"});
    kScene.spRenderer->EndFrame();
}

TEST_CASE("precached strips that let their lists go are drawn from their buffers, the freed list untouched")
{
    Scene kScene;
    NiPoint3* pkVertex = new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    NiPointer<NiTriStripsData> spStrips =
        new NiTriStripsData(4, pkVertex, nullptr, nullptr, nullptr, 2, 1, new unsigned short[1]{4},
                            new unsigned short[4]{0, 1, 2, 3});
    NiPointer<NiTriStrips> spObject = new NiTriStrips(spStrips);
    CHECK(kScene.spRenderer->PrecacheGeometry(spObject, 0x11, nullptr, 0, 0));
    kScene.spRenderer->BeginFrame();
    CHECK_FALSE(spStrips->GetStripLists());
    // The lengths outlive the lists because each draw needs them to work out first index and
    // triangle count, here 4 - 2 = 2.
    REQUIRE(spStrips->GetStripLengths());
    CHECK(kScene.pkDevice->m_kIndexBuffers[0]->At<unsigned short>(6) == 3);
    // Data whose arrays went with the upload is not packed again, whatever its change marks say.
    spStrips->MarkChanged(1);
    kScene.pkDevice->m_kLog.clear();
    CHECK(kScene.spRenderer->DrawTriStrips(spStrips, nullptr, NiTransform(), NiBound()));
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 5 0 4 0 2"});
    // One lock on each buffer, both from BeginFrame. Packing for the mark would have meant reading
    // a list that no longer exists.
    CHECK(kScene.pkDevice->m_kVertexBuffers[0]->m_kLocks.size() == 1);
    CHECK(kScene.pkDevice->m_kIndexBuffers[0]->m_kLocks.size() == 1);
    kScene.spRenderer->EndFrame();
}

TEST_CASE("a draw whose renderer-specific data has a vertex shader packs through its stream, else as usual")
{
    Scene kScene;
    NiDX8Renderer& kRenderer = *kScene.spRenderer;
    const unsigned int auiDeclaration[] = {0x20000000u, 0xFFFFFFFFu};
    NiPointer<NiDX8VertexShader> spShader =
        new NiDX8VertexShader(kRenderer.GetDevice(), kRenderer.GetRenderState(),
                              kRenderer.GetVertexBufferManager(), auiDeclaration, 2);
    // One stream with a stride of 12, holding nothing but the position. The normals, colours and
    // texture coordinates of the quad are not packed for this shader.
    spShader->AddStream(12, {{NiDX8VertexShader::REG_POSITION, 2, 0}});
    NiDX8RendererSpecificData* pkSpecific = new NiDX8RendererSpecificData();
    pkSpecific->SetVertexShader(spShader);
    NiPointer<NiRendererSpecificProperty> spProperty = new NiRendererSpecificProperty();
    // The property keeps the data, so giving pkSpecific another shader further down also changes
    // what the current state draws with.
    spProperty->SetData(pkSpecific);
    NiPropertyStatePtr spState = new NiPropertyState();
    spState->SetProperty(spProperty);
    kRenderer.SetCurrentPropertyState(spState);

    kRenderer.BeginFrame();
    NiPointer<NiTriShapeData> spQuad = MakeQuad();
    CHECK(kRenderer.DrawTriShape(spQuad, nullptr, NiTransform(), NiBound()));
    // Four vertices of 12 bytes make 48. The shader's handle 1001 appears where the standard path
    // has its vertex format, and the same handle is set for the draw.
    CHECK(kScene.pkDevice->Lines("CreateVertexBuffer") == Lines{"CreateVertexBuffer 48 8 1001 1"});
    CHECK(kScene.pkDevice->Lines("SetStreamSource") == Lines{"SetStreamSource 0 vb0 12"});
    CHECK(kScene.pkDevice->Lines("SetVertexShader") == Lines{"SetVertexShader 1001"});
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 4 0 2"});

    // A shader without streams packs nothing: the standard layout takes over.
    pkSpecific->SetVertexShader(new NiDX8VertexShader(kRenderer.GetDevice(), kRenderer.GetRenderState(),
                                                      kRenderer.GetVertexBufferManager(), auiDeclaration, 2));
    // New data without buffers, so that the choice of layout is made from scratch and not taken
    // from the first quad's buffer.
    NiPointer<NiTriShapeData> spOther = MakeQuad();
    CHECK(kRenderer.DrawTriShape(spOther, nullptr, NiTransform(), NiBound()));
    const unsigned int uiFVF = FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1;
    CHECK(kScene.pkDevice->Lines("CreateVertexBuffer").back() ==
          "CreateVertexBuffer 144 8 " + FakeDevice::Num(uiFVF) + " 1");
    kRenderer.EndFrame();
    // Takes the local state away from the renderer before this test's objects go.
    kRenderer.SetCurrentPropertyState(nullptr);
}

namespace
{
// Writes each vertex's position.
void CopyPositions(NiRefObject*, const NiDX8VertexShader::Source& kSource, unsigned int uiVertices,
                   unsigned char* pucOut, unsigned int uiStride)
{
    // The output advances by the stride of the whole vertex, not by the size of the value, so
    // other elements of the stream keep their place.
    for (unsigned int i = 0; i < uiVertices; ++i)
    {
        // A vertex without source data is skipped, and its bytes in the output stay as they were.
        if (const unsigned char* pucValues = kSource.Vertex(i))
            std::memcpy(pucOut + i * uiStride, pucValues, kSource.m_uiSize);
    }
}
} // namespace

TEST_CASE("precaching through a vertex shader: its stream packed by its own lock beside the standard packs")
{
    Scene kScene;
    NiDX8Renderer& kRenderer = *kScene.spRenderer;
    const unsigned int auiDeclaration[] = {0x20000000u, 0xFFFFFFFFu};
    NiPointer<NiDX8VertexShader> spShader =
        new NiDX8VertexShader(kRenderer.GetDevice(), kRenderer.GetRenderState(),
                              kRenderer.GetVertexBufferManager(), auiDeclaration, 2);
    spShader->AddStream(12, {{NiDX8VertexShader::REG_POSITION, 2, 0}});
    // The key of 2 and REG_POSITION matches the element added to the stream above, which is how
    // the packing finds this function. It is set on the class, not on the shader, so it would
    // outlast the test if it were not removed.
    NiDX8VertexShader::SetConverter(2, NiDX8VertexShader::REG_POSITION, CopyPositions);
    NiDX8RendererSpecificData* pkSpecific = new NiDX8RendererSpecificData();
    pkSpecific->SetVertexShader(spShader);
    NiPointer<NiRendererSpecificProperty> spProperty = new NiRendererSpecificProperty();
    spProperty->SetData(pkSpecific);

    // The shader's object and a standard one, queued for the same frame start.
    NiPointer<NiTriShapeData> spShaderQuad = MakeQuad();
    NiPointer<NiTriShape> spShaderShape = new NiTriShape(spShaderQuad);
    NiPointer<NiTriShapeData> spPlainQuad = MakeQuad();
    NiPointer<NiTriShape> spPlainShape = new NiTriShape(spPlainQuad);
    // The property is handed over directly, as no draw is under way whose current state could name
    // the shader.
    CHECK(kRenderer.PrecacheGeometry(spShaderShape, 0, spProperty, 0, 0));
    CHECK(kRenderer.PrecacheGeometry(spPlainShape, 0, nullptr, 0, 0));
    CHECK(kRenderer.GetPendingPackCount() == 2);
    // The holders exist as soon as the objects are queued. Their strides already show the chosen
    // layouts, 12 for the shader and 36 for the standard one, before a vertex is written.
    const NiDX8GeometryBufferData* pkShaderHolder =
        static_cast<const NiDX8GeometryBufferData*>(spShaderQuad->GetRendererData());
    const NiDX8GeometryBufferData* pkPlainHolder =
        static_cast<const NiDX8GeometryBufferData*>(spPlainQuad->GetRendererData());
    REQUIRE(pkShaderHolder);
    REQUIRE(pkPlainHolder);
    CHECK(pkShaderHolder->m_uiStride == 12);
    CHECK(pkPlainHolder->m_uiStride == 36);

    kRenderer.BeginFrame();
    CHECK(kRenderer.GetPendingPackCount() == 0);
    // Each object's vertices in its own layout; no lock left open.
    for (const NiDX8GeometryBufferData* pkHolder : {pkShaderHolder, pkPlainHolder})
    {
        REQUIRE(pkHolder->m_pkRange);
        CHECK(pkHolder->m_pkIndexBuffer);
    }
    FakeVertexBuffer* pkShaderBuffer = static_cast<FakeVertexBuffer*>(pkShaderHolder->m_pkRange->m_pkBuffer);
    FakeVertexBuffer* pkPlainBuffer = static_cast<FakeVertexBuffer*>(pkPlainHolder->m_pkRange->m_pkBuffer);
    // A range may begin anywhere inside its buffer, so each read adds the range's offset to the
    // place of the vertex.
    const unsigned int uiShaderAt = pkShaderHolder->m_pkRange->m_uiOffset;
    const unsigned int uiPlainAt = pkPlainHolder->m_pkRange->m_uiOffset;
    // Vertex 2 is (1, 1, 0). It lies 24 bytes into the shader's layout but 72 bytes into the
    // standard one, so a mixed-up stride would show here.
    CHECK(pkShaderBuffer->At<float>(uiShaderAt + 12 * 2) == 1.0f); // vertex 2 x
    CHECK(pkShaderBuffer->At<float>(uiShaderAt + 12 * 2 + 4) == 1.0f);
    CHECK(pkPlainBuffer->At<float>(uiPlainAt + 36 * 2) == 1.0f);
    CHECK(pkPlainBuffer->At<unsigned int>(uiPlainAt + 36 * 2 + 24) == 0xFF0000FFu);
    CHECK_FALSE(pkShaderBuffer->m_bLocked);
    CHECK_FALSE(pkPlainBuffer->m_bLocked);

    // Drawn with the shader from the buffers just filled.
    NiPropertyStatePtr spState = new NiPropertyState();
    spState->SetProperty(spProperty);
    // Precaching got the property as an argument, but drawing takes the shader from the current
    // state, so the state must carry the same property.
    kRenderer.SetCurrentPropertyState(spState);
    kScene.pkDevice->m_kLog.clear();
    CHECK(kRenderer.DrawTriShape(spShaderQuad, nullptr, NiTransform(), NiBound()));
    CHECK(kScene.pkDevice->Lines("SetVertexShader") == Lines{"SetVertexShader 1001"});
    CHECK(kScene.Draws() == Lines{"DrawIndexedPrimitive 4 0 4 0 2"});
    kRenderer.EndFrame();
    kRenderer.SetCurrentPropertyState(nullptr);
    // Removes the converter again, so that tests running later find the class as it was before.
    NiDX8VertexShader::SetConverter(2, NiDX8VertexShader::REG_POSITION, nullptr);
}
