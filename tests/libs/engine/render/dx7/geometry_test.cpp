/*
 * Draws small shapes through the renderer on a fake DirectX 7 device and checks what arrives
 * there: vertex buffers, locks, indices, transforms and texture stage states. DrawFixture supplies
 * the renderer, the device and the property state, with a scene already open. Several cases draw
 * the same shape repeatedly and compare call counts, so a cache hit shows as a count that does not
 * move. The last case calls the vertex buffer cache directly.
 */
#include "tests/libs/engine/render/dx7/draw_fixture.h"

#include "libs/engine/core/geometry/NiLinesData.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7VertexBufferCache.h"

#include <doctest/doctest.h>

using namespace NiDD7;

namespace
{
// Builds a unit square from two triangles that share the edge 0-2. The arrays are handed to the
// data object, and the callers here never delete them.
NiTriShapeData* MakeQuad(bool bTextured)
{
    NiPoint3* pkVertex = new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    NiPoint3* pkNormal = new NiPoint3[4]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Only the last colour has an alpha other than 1, which lets a check on vertex 3 find the
    // alpha byte in the packed colour.
    NiColorA* pkColor = new NiColorA[4]{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    NiPoint2* pkTexture = bTextured ? new NiPoint2[4]{{0, 0}, {1, 0}, {1, 1}, {0, 1}} : nullptr;
    return new NiTriShapeData(4, pkVertex, pkNormal, pkColor, pkTexture, 2, new unsigned short[6]{0, 1, 2, 0, 2, 3});
}
} // namespace

TEST_CASE("geometry: a tri shape's buffer is written once and again only when its data changed")
{
    DrawFixture kFixture;
    FakeDX7World& kWorld = kFixture.kScope.m_kWorld;
    NiPointer<NiTriShapeData> spQuad = MakeQuad(false);
    const NiBound kBound;
    CHECK(kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), kBound));
    // No texture set: the format still carries one.
    CHECK(kWorld.Last("CreateVertexBuffer") ==
          "CreateVertexBuffer fvf 152 count 4 caps 10800"); // XYZ|NORMAL|DIFFUSE|TEX1, write-only, system memory
    // The numbers are the primitive type (4, a triangle list), the first vertex, the vertex count
    // and the index count: two triangles of three.
    CHECK(kWorld.Last("DrawIndexedPrimitiveVB") == "DrawIndexedPrimitiveVB 4 0 4 6");
    CHECK(kFixture.pkDevice->m_kLastIndices == std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3});
    REQUIRE(kFixture.pkDevice->m_pkLastBuffer);
    // The last vertex, laid out as position in floats 0 to 2, normal in 3 to 5 and packed colour
    // in 6. Its position is (0, 1, 0) and its normal z is 1.
    const float* pfVertex = kFixture.pkDevice->m_pkLastBuffer->Floats(3);
    CHECK(pfVertex[0] == 0.0f);
    CHECK(pfVertex[1] == 1.0f);
    CHECK(pfVertex[5] == 1.0f);
    std::uint32_t uiColor;
    // The colour is a 32-bit word sitting in a float's place, so its bytes are copied, not
    // converted. Alpha 0.5 becomes 0x80 in the top byte, and white fills the rest.
    std::memcpy(&uiColor, pfVertex + 6, 4);
    CHECK(uiColor == 0x80FFFFFFu);
    CHECK(kWorld.Count("Lock vb") == 1);

    CHECK(kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), kBound));
    CHECK(kWorld.Count("Lock vb") == 1);
    CHECK(kWorld.Count("DrawIndexedPrimitiveVB") == 2);
    // A set change flag makes the next draw lock and rewrite the existing buffer, then clear the
    // flags. So locks go to 2 while creations stay at 1.
    spQuad->MarkChanged(1);
    CHECK(kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), kBound));
    CHECK(kWorld.Count("Lock vb") == 2);
    CHECK(kWorld.Count("CreateVertexBuffer") == 1);
    CHECK(spQuad->GetChangeFlags() == 0);

    // Purging drops the cached buffer, so the next draw has to create a second one although the
    // shape itself did not change.
    kFixture.spRenderer->PurgeGeometryData(spQuad);
    CHECK(kFixture.spRenderer->GetCachedGeometryCount() == 0);
    CHECK(kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), kBound));
    CHECK(kWorld.Count("CreateVertexBuffer") == 2);

    // Outside a scene nothing is drawn.
    kFixture.spRenderer->EndFrame();
    CHECK(!kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), kBound));
    // Four draws succeeded above; the refused one adds nothing.
    CHECK(kWorld.Count("DrawIndexedPrimitiveVB") == 4);
    // Leaves the scene open again, as the fixture had it.
    kFixture.spRenderer->BeginFrame();
}

TEST_CASE("geometry: the model transform, its scale and the camera vectors in model space")
{
    DrawFixture kFixture;
    FakeDX7World& kWorld = kFixture.kScope.m_kWorld;
    NiTransform kWorldTransform;
    kWorldTransform.m_Rotate = NiMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1); // 90 degrees about z
    kWorldTransform.m_Translate = NiPoint3(5, 6, 7);
    kWorldTransform.m_fScale = 2.0f;
    kFixture.spRenderer->SetModelTransform(kWorldTransform);
    // The device matrix holds the rotation transposed and scaled, for row vectors: element 1 is
    // the rotation's row 1, column 0, so 1 * 2 = 2, and element 4 is -1 * 2 = -2. The translation
    // sits unscaled in elements 12 to 14.
    const float* pfWorld = kFixture.pkDevice->m_aafTransforms[TS_WORLD];
    CHECK(pfWorld[0] == 0.0f);
    CHECK(pfWorld[1] == 2.0f);
    CHECK(pfWorld[4] == -2.0f);
    CHECK(pfWorld[12] == 5.0f);
    CHECK(pfWorld[14] == 7.0f);
    // State 143 makes Direct3D normalise the normals, which a scaled world matrix would otherwise
    // lengthen or shorten.
    CHECK(kWorld.Last("SetRenderState 143 ") == "SetRenderState 143 1");
    // The default camera looks along x with right (0, 0, 1) and up (0, 1, 0).
    CHECK(kFixture.spRenderer->GetModelCameraUp().x == doctest::Approx(2.0f));
    CHECK(kFixture.spRenderer->GetModelCameraRight().z == doctest::Approx(2.0f));
    // Close enough to 1 to count as unscaled, so normalising is switched off again.
    kWorldTransform.m_fScale = 1.005f;
    kFixture.spRenderer->SetModelTransform(kWorldTransform);
    CHECK(kWorld.Last("SetRenderState 143 ") == "SetRenderState 143 0");
}

TEST_CASE("geometry: lines by their connect flags, the last one closing the loop")
{
    DrawFixture kFixture;
    NiPoint3* pkVertex = new NiPoint3[4]{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Flag i joins vertex i to the next one. {1, 0, 1, 1} gives 0-1, skips 1-2, then gives 2-3 and
    // 3-0, which makes six indices in a line list (type 2).
    NiPointer<NiLinesData> spLines = new NiLinesData(4, pkVertex, nullptr, nullptr, new unsigned char[4]{1, 0, 1, 1});
    CHECK(kFixture.spRenderer->DrawLines(spLines, NiTransform(), NiBound()));
    CHECK(kFixture.kScope.m_kWorld.Last("DrawIndexedPrimitiveVB") == "DrawIndexedPrimitiveVB 2 0 4 6");
    CHECK(kFixture.pkDevice->m_kLastIndices == std::vector<std::uint16_t>{0, 1, 2, 3, 3, 0});
}

TEST_CASE("geometry: a base texture is bound on stage 0 and mixed with the vertex colours")
{
    DrawFixture kFixture;
    FakeDX7World& kWorld = kFixture.kScope.m_kWorld;
    NiPointer<NiTriShapeData> spQuad = MakeQuad(true);
    NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty();
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map();
    pkBase->m_spTexture = NiSourceTexture::CreateFromPixelData(
        new NiPixelData(8, 8, NiPixelFormat(0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32), 1));
    spTexturing->SetMap(0, pkBase);
    kFixture.spProperties->SetProperty(spTexturing);
    CHECK(kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound()));
    // Only that a bind happened matters here; the exact comparison follows around the second draw.
    CHECK(kWorld.Count("SetTexture 0") >= 1);
    CHECK(kFixture.spRenderer->GetTexturePipeline()->GetStageState(0, TSS_COLOROP) == TOP_MODULATE);
    CHECK(kFixture.spRenderer->GetTexturePipeline()->GetStageState(0, TSS_TEXCOORDINDEX) == 0);
    // Drawn again: the texture stays bound.
    const unsigned int uiBinds = kWorld.Count("SetTexture 0");
    CHECK(kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound()));
    CHECK(kWorld.Count("SetTexture 0") == uiBinds);

    // Without a texture the stage selects the diffuse colour.
    spTexturing->SetMap(0, nullptr);
    CHECK(kFixture.spRenderer->DrawTriShape(spQuad, nullptr, NiTransform(), NiBound()));
    CHECK(kFixture.spRenderer->GetTexturePipeline()->GetStageState(0, TSS_COLOROP) == TOP_SELECTARG2);
}

TEST_CASE("vertex buffer cache: the two dynamic buffers of a format alternate and only grow")
{
    DrawFixture kFixture;
    NiDX7VertexBufferCache* pkCache = kFixture.spRenderer->GetVertexBufferCache();
    const unsigned int uiFVF = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;
    NiDX7VertexBuffer* pkFirst = pkCache->GetDynamicBuffer(uiFVF, 8);
    NiDX7VertexBuffer* pkSecond = pkCache->GetDynamicBuffer(uiFVF, 8);
    REQUIRE(pkFirst);
    REQUIRE(pkSecond);
    CHECK(pkFirst != pkSecond);
    // The third call is the first buffer's turn again, and its 8 vertices cover a request for 4.
    CHECK(pkCache->GetDynamicBuffer(uiFVF, 4) == pkFirst);
    // Asked for more, the next one is made anew at the new size.
    NiDX7VertexBuffer* pkGrown = pkCache->GetDynamicBuffer(uiFVF, 16);
    REQUIRE(pkGrown);
    VertexBufferDesc kDesc = {};
    pkGrown->GetVertexBufferDesc(kDesc);
    CHECK(kDesc.dwNumVertices == 16);
    // Position 12 bytes, diffuse colour 4 and one texture coordinate pair 8 make 24.
    CHECK(NiDX7VertexBufferCache::Stride(uiFVF) == 24);
    // Quad n uses vertices 4n to 4n + 3, so the second quad repeats the first pattern with 4
    // added.
    const std::uint16_t* pusQuads = pkCache->GetQuadIndices(2);
    CHECK(std::vector<std::uint16_t>(pusQuads, pusQuads + 12) ==
          std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    kFixture.kScope.m_kWorld.m_bFailVertexBuffers = true;
    // This format has not been asked for before, so the cache must create a buffer and cannot hide
    // the failure behind one it already holds.
    CHECK(pkCache->GetDynamicBuffer(FVF_XYZ, 4) == nullptr);
}
