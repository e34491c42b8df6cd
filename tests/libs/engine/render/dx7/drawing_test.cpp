/*
 * The cases here draw through a renderer that stands on the fake Direct3D 7 device, then compare
 * the logged calls and the vertex data with values worked out by hand. Each case builds its own
 * DrawFixture, so counts taken from the log belong to that case alone. Draw calls are matched as
 * text: primitive type, start vertex and vertex count, then the index count for indexed draws.
 * Vertices are read back as floats, and packed colours through Word at the float index where the
 * colour lies.
 */
#include "tests/libs/engine/render/dx7/draw_fixture.h"

#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

using namespace NiDD7;

namespace
{
// The three corner colours differ, so a colour read back tells which vertex it came from: vertex 1
// is green, packed as 0xFF00FF00. The result is a raw pointer that the callers put straight into
// an NiPointer.
NiTriShapeData* MakeTriangle()
{
    NiPoint3* pkVertex = new NiPoint3[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    NiPoint3* pkNormal = new NiPoint3[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    NiColorA* pkColor = new NiColorA[3]{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    return new NiTriShapeData(3, pkVertex, pkNormal, pkColor, nullptr, 1, new unsigned short[3]{0, 1, 2});
}
} // namespace

TEST_CASE("particles: camera-facing quads of the particle's size, drawn once")
{
    DrawFixture kScene;
    NiPointer<NiParticlesData> spParticles = new NiParticlesData(
        2, new NiPoint3[2]{{0, 0, 0}, {10, 0, 0}}, nullptr, new NiColorA[2]{{1, 0, 0, 1}, {0, 0, 1, 0.5f}});
    spParticles->SetRadius(2.0f);
    // The size scales the radius: 2 x 0.5 makes the second particle's quad reach 1 from its
    // centre, while the first, left at its default size, reaches 2.
    spParticles->GetSizes()[1] = 0.5f;
    CHECK(kScene.spRenderer->DrawParticles(spParticles, NiTransform(), NiBound()));
    // Type 4 is a triangle list; two particles give 2 x 4 vertices and 2 x 6 indices in a single
    // call.
    CHECK(kScene.World().Last("DrawIndexedPrimitiveVB") == "DrawIndexedPrimitiveVB 4 0 8 12");
    CHECK(kScene.pkDevice->m_kLastIndices ==
          std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    // The default camera: right (0, 0, 1), up (0, 1, 0). Corner 0 is P - r s (R + U), (u 0, v 1).
    const float* pfCorner = kScene.Vertex(0);
    // (0, 0, 0) - 2 x ((0, 0, 1) + (0, 1, 0)) gives (0, -2, -2).
    CHECK(pfCorner[0] == 0.0f);
    CHECK(pfCorner[1] == -2.0f);
    CHECK(pfCorner[2] == -2.0f);
    CHECK(kScene.Word(pfCorner + 3) == 0xFFFF0000u);
    CHECK(pfCorner[4] == 0.0f);
    CHECK(pfCorner[5] == 1.0f);
    // Corner 1 of the second particle: P + r s (R - U), (u 1, v 1).
    pfCorner = kScene.Vertex(5);
    // (10, 0, 0) + 1 x ((0, 0, 1) - (0, 1, 0)) gives (10, -1, 1).
    CHECK(pfCorner[0] == 10.0f);
    CHECK(pfCorner[1] == -1.0f);
    CHECK(pfCorner[2] == 1.0f);
    // Alpha 0.5 x 255 is 127.5, expected to pack as 128, or 0x80, in the top byte.
    CHECK(kScene.Word(pfCorner + 3) == 0x800000FFu);
    CHECK(pfCorner[4] == 1.0f);
    CHECK(pfCorner[5] == 1.0f);

    // No live particles: nothing.
    spParticles->SetActiveVertexCount(0);
    CHECK(!kScene.spRenderer->DrawParticles(spParticles, NiTransform(), NiBound()));
    CHECK(kScene.World().Count("DrawIndexedPrimitiveVB") == 1);
}

TEST_CASE("screen polygons: screen space for the draw, the camera's transforms put back")
{
    DrawFixture kScene;
    const float* pfView = kScene.pkDevice->m_aafTransforms[TS_VIEW];
    // A copy is needed because pfView points into the device's own matrix array, which
    // SetTransform overwrites; the last check compares that same memory with this snapshot.
    const std::vector<float> kView(pfView, pfView + 16);
    const NiPoint3 akVertices[3] = {{0, 0, 0}, {1, 0, 0.5f}, {0, 1, 1}};
    const NiColorA akColors[3] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    NiPointer<NiScreenPolygon> spPolygon = new NiScreenPolygon(3, akVertices, nullptr, akColors, true);
    kScene.spRenderer->DrawScreenPolygon(spPolygon);
    CHECK(kScene.World().Last("DrawPrimitiveVB") == "DrawPrimitiveVB 6 0 3");
    // w = near + z (far - near) with the default camera's near 0.1 and far 1.
    const float* pfVertex = kScene.Vertex(1);
    // At z 0.5, w is 0.1 + 0.5 x 0.9 = 0.55, and x is multiplied by it too, so dividing by w gives
    // 1 back. At z 1, w is 1 and y stays 1.
    CHECK(pfVertex[2] == doctest::Approx(0.55f));
    CHECK(pfVertex[0] == doctest::Approx(0.55f));
    CHECK(pfVertex[1] == 0.0f);
    CHECK(kScene.Vertex(2)[1] == doctest::Approx(1.0f));
    CHECK(std::vector<float>(pfView, pfView + 16) == kView);
}

TEST_CASE("screen textures: rectangles wrapped into the target, drawn over the scene")
{
    DrawFixture kScene;
    NiPointer<NiTexture> spImage =
        NiSourceTexture::CreateFromPixelData(new NiPixelData(16, 8, NiPixelFormat(0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32), 1));
    NiPointer<NiScreenTexture> spScreen = new NiScreenTexture(spImage);
    // The fake window is 64 x 48: left -10 wraps to 54, top 50 to 2.
    spScreen->AddScreenRect(50, -10, 8, 4, 2, 4, NiColorA(1, 1, 1, 1));
    kScene.spRenderer->DrawScreenTexture(spScreen);
    CHECK(kScene.World().Last("DrawIndexedPrimitiveVB") == "DrawIndexedPrimitiveVB 4 0 4 6");
    CHECK(kScene.pkDevice->m_kLastIndices == std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3});
    const float* pfTopLeft = kScene.Vertex(0);
    // Positions are shifted half a pixel left and up, 54 to 53.5 and 2 to 1.5, which lines texels
    // up with pixels in Direct3D 7.
    CHECK(pfTopLeft[0] == 53.5f);
    CHECK(pfTopLeft[1] == 1.5f);
    CHECK(pfTopLeft[3] == 1.0f);
    CHECK(pfTopLeft[5] == 0.25f);   // texture left 4 of 16
    CHECK(pfTopLeft[6] == 0.25f);   // texture top 2 of 8
    const float* pfBottomRight = kScene.Vertex(3);
    // 54 + 8 - 0.5 and 2 + 4 - 0.5; the texture edges are (4 + 8) / 16 and (2 + 4) / 8, both 0.75.
    CHECK(pfBottomRight[0] == 61.5f);
    CHECK(pfBottomRight[1] == 5.5f);
    CHECK(pfBottomRight[5] == 0.75f);
    CHECK(pfBottomRight[6] == 0.75f);
    // Blended over by its alpha; the object's property state is back afterwards.
    CHECK(kScene.World().Has("SetRenderState 27 1"));
    CHECK(kScene.World().Has("SetRenderState 19 5"));
    CHECK(kScene.World().Has("SetRenderState 20 6"));
    CHECK(kScene.spRenderer->GetCurrentPropertyState() == kScene.spProperties);
}

TEST_CASE("skinned shapes: only positions and normals are rewritten while the data is unchanged")
{
    DrawFixture kScene;
    NiPointer<NiSkinData> spSkinData = new NiSkinData(NiTransform(), 1);
    // Each vertex hangs on bone 0 with full weight, so the bone's translation moves it whole:
    // vertex 1 goes from (1, 0, 0) to (1, 0, 4).
    const NiSkinData::VertexWeight akWeights[3] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
    spSkinData->SetBoneWeights(0, 3, akWeights);
    NiPointer<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, nullptr);
    NiPointer<NiNode> spBone = new NiNode();
    spSkin->SetBone(0, spBone);
    spBone->SetTranslate(NiPoint3(0, 0, 4));
    spBone->Update(0.0f);
    NiPointer<NiTriShapeData> spTriangle = MakeTriangle();

    CHECK(kScene.spRenderer->DrawTriShape(spTriangle, spSkin, NiTransform(), NiBound()));
    CHECK(kScene.World().Last("Lock vb") == "Lock vb 2021"); // wait, write-only, discard
    CHECK(kScene.Vertex(1)[0] == 1.0f);
    CHECK(kScene.Vertex(1)[2] == 4.0f);
    // Word 6 is the colour, after three position and three normal floats.
    CHECK(kScene.Word(kScene.Vertex(1) + 6) == 0xFF00FF00u);

    spBone->SetTranslate(NiPoint3(0, 0, 6));
    spBone->Update(0.0f);
    CHECK(kScene.spRenderer->DrawTriShape(spTriangle, spSkin, NiTransform(), NiBound()));
    // Without the discard flag (2000) the buffer's old contents stay valid, which this draw relies
    // on because it leaves the colours unwritten.
    CHECK(kScene.World().Last("Lock vb") == "Lock vb 21"); // the colours stay
    CHECK(kScene.Vertex(1)[2] == 6.0f);
    CHECK(kScene.Word(kScene.Vertex(1) + 6) == 0xFF00FF00u);
    CHECK(kScene.World().Count("CreateVertexBuffer") == 1);

    // Once the data is marked changed, the colours in the buffer no longer count as current, so
    // the next lock discards again.
    spTriangle->MarkChanged(1);
    CHECK(kScene.spRenderer->DrawTriShape(spTriangle, spSkin, NiTransform(), NiBound()));
    CHECK(kScene.World().Last("Lock vb") == "Lock vb 2021");
}

TEST_CASE("batches: the queued draws share the batch's states, items without a buffer are skipped")
{
    DrawFixture kScene;
    FakeDX7World& kWorld = kScene.World();
    NiPointer<NiTriShapeData> spFirst = MakeTriangle();
    NiPointer<NiTriShapeData> spSecond = MakeTriangle();
    NiPointer<NiTriStripsData> spStrips = new NiTriStripsData(
        4, new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, nullptr, nullptr, nullptr, 2, 1,
        new unsigned short[1]{4}, new unsigned short[4]{0, 1, 2, 3});
    NiPointer<NiPropertyState> spBatchState = new NiPropertyState();

    kScene.spRenderer->BeginBatch(spBatchState, nullptr);
    kScene.spRenderer->BatchTriShape(spFirst, nullptr, NiTransform(), NiBound());
    kScene.spRenderer->BatchTriStrips(spStrips, nullptr, NiTransform(), NiBound());
    CHECK(kScene.spRenderer->GetBatchSize() == 2);
    CHECK(kWorld.Count("DrawIndexedPrimitiveVB") == 0);
    kScene.spRenderer->EndBatch();
    CHECK(kScene.spRenderer->GetBatchSize() == 0);
    CHECK(kWorld.Has("DrawIndexedPrimitiveVB 4 0 3 3"));
    CHECK(kWorld.Has("DrawIndexedPrimitiveVB 5 0 4 4"));

    // The second shape's buffer cannot be made: it is skipped, the first still drawn.
    kWorld.m_kLog.clear();
    // The flag refuses new buffers only: spFirst still has the one made in the first batch, while
    // spSecond has not been drawn yet and needs one.
    kWorld.m_bFailVertexBuffers = true;
    kScene.spRenderer->BeginBatch(spBatchState, nullptr);
    kScene.spRenderer->BatchTriShape(spFirst, nullptr, NiTransform(), NiBound());
    kScene.spRenderer->BatchTriShape(spSecond, nullptr, NiTransform(), NiBound());
    kScene.spRenderer->EndBatch();
    CHECK(kWorld.Count("DrawIndexedPrimitiveVB") == 1);
    CHECK(kScene.spRenderer->GetBatchSize() == 0);

    // Outside a scene nothing is queued.
    kScene.spRenderer->EndFrame();
    kScene.spRenderer->BatchTriShape(spFirst, nullptr, NiTransform(), NiBound());
    CHECK(kScene.spRenderer->GetBatchSize() == 0);
    // The fixture starts inside a frame, as the first batch shows, so the frame ended above is
    // opened again before the fixture goes away.
    kScene.spRenderer->BeginFrame();
}
