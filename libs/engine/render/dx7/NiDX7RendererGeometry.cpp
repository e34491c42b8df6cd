// Geometry drawing of the Direct3D 7 renderer: the model transform, the cached vertex buffer of
// each geometry data (rewritten when the data's change marker is set, skins deformed into it),
// the pass loop of the triangle, strip and line draws, particles, screen polygons and screen
// textures, and the deferred batch.
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/geometry/NiLinesData.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriStripData.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/core/geometry/NiTrianglesData.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/render/common/NiD3DColor.h"
#include "libs/engine/render/common/NiD3DScreenTexture.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"

#include <cstring>
#include <vector>

using namespace NiDD7;

namespace
{
// Draws geometry by one common path: set the world matrix, apply the states, fetch or fill a
// vertex buffer, then issue the call once for each pass the pipeline arranged. Buffers of ordinary
// geometry live in m_kGeometryBuffers under the data's unique ID, and the map owns a reference to
// each; particles and screen drawing take theirs from the vertex cache. The draw and queueing
// functions do nothing unless m_bInScene is set. Batched draws are only recorded, and EndBatch
// applies one set of states and plays them back. Camera vectors and depth values come from the
// last SetCameraData.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Runs the draw once per pass the pipeline set up.
template <class Draw>
void ForEachPass(NiDX7TexturePipeline* pkPipeline, Draw kDraw)
{
    bool bMore = true;
    while (bMore)
    {
        // The pass is set up before the draw, and its result tells whether another follows. The
        // draw therefore runs at least once, even when one pass is enough.
        bMore = pkPipeline->NextPass();
        kDraw();
    }
}

// Direct3D 7 vertices carry at most eight texture coordinate sets, so data with ten is treated as
// having eight.
unsigned int SetCount(const NiGeometryData* pkData)
{
    return pkData->GetTextureSets() < 8 ? pkData->GetTextureSets() : 8u;
}
} // namespace

void NiDX7Renderer::SetModelTransform(const NiTransform& kWorld)
{
    const NiMatrix3& kRotate = kWorld.m_Rotate;
    const float fScale = kWorld.m_fScale;
    float afWorld[16] = {};
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        // The rotation is written transposed because Direct3D multiplies row vectors: entry (0, 1)
        // lands in element 4, the start of the second row. The translation goes into the last row
        // for the same reason.
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            afWorld[iRow * 4 + iColumn] = kRotate.GetEntry(iColumn, iRow) * fScale;
    }
    afWorld[12] = kWorld.m_Translate.x;
    afWorld[13] = kWorld.m_Translate.y;
    afWorld[14] = kWorld.m_Translate.z;
    afWorld[15] = 1.0f;
    m_pkDevice->SetTransform(TS_WORLD, afWorld);
    // The world matrix scales normals along with positions, so the render-state manager is told
    // the factor.
    m_spRenderState->SetNormalizeNormals(fScale);

    // Model space: the transpose of (rotation times scale) applied to the camera's vectors.
    NiPoint3 kRight;
    NiPoint3 kUp;
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        // Taking columns where the world matrix uses rows undoes the rotation: an offset along
        // these vectors lines up with the camera again once the device applies the world matrix.
        // The writes through &kRight.x and &kUp.x need x, y and z to lie next to each other.
        const NiPoint3 kColumn(kRotate.GetEntry(0, iAxis), kRotate.GetEntry(1, iAxis), kRotate.GetEntry(2, iAxis));
        (&kRight.x)[iAxis] = kColumn.Dot(m_kCameraRight) * fScale;
        (&kUp.x)[iAxis] = kColumn.Dot(m_kCameraUp) * fScale;
    }
    m_kModelCameraRight = kRight;
    m_kModelCameraUp = kUp;
}

// The pointer returned is borrowed: the map holds the reference, so callers must not release it.
// It stays good until the data is rebuilt or purged, or all buffers are released.
NiDX7VertexBuffer* NiDX7Renderer::GetGeometryBuffer(NiGeometryData* pkData, NiSkinInstance* pkSkin)
{
    const bool bChanged = (pkData->GetChangeFlags() & 0xFFFF) != 0;
    auto kFound = m_kGeometryBuffers.find(pkData->GetUniqueID());
    NiDX7VertexBuffer* pkBuffer = nullptr;
    if (kFound != m_kGeometryBuffers.end())
    {
        pkBuffer = kFound->second;
        if (bChanged || pkSkin)
        {
            // A skin deforms into the buffer each time; the rest is written only on change.
            NiDX7VertexBuffer* pkRebuilt = m_spVertexCache->BuildGeometryBuffer(pkData, pkBuffer, pkSkin, bChanged);
            // The old buffer is released only after the build, which is handed it for reuse. The
            // count balances because the build is taken to return a reference of its own, even
            // when it gives back the same buffer.
            pkBuffer->Release();
            pkBuffer = pkRebuilt;
            // After a failed rebuild the entry must go, since its reference has just been
            // released. The next draw then starts afresh with a full write.
            if (pkBuffer)
                kFound->second = pkBuffer;
            else
                m_kGeometryBuffers.erase(kFound);
        }
    }
    else
    {
        // A new buffer is empty, so it is written in full even when the data reports no change.
        pkBuffer = m_spVertexCache->BuildGeometryBuffer(pkData, nullptr, pkSkin, true);
        if (pkBuffer)
            m_kGeometryBuffers[pkData->GetUniqueID()] = pkBuffer;
    }
    // Clearing the mark lets the next unskinned draw reuse the buffer as it is. It is cleared
    // after a failure too, which loses nothing: without a map entry the next call writes
    // everything.
    pkData->SetChangeFlags(0);
    return pkBuffer;
}

void NiDX7Renderer::ReleaseGeometryBuffers()
{
    for (auto& kEntry : m_kGeometryBuffers)
        kEntry.second->Release();
    m_kGeometryBuffers.clear();
}

// The map is keyed by ID and holds no reference to the data, so it does not notice when the data
// goes away. This call is what frees the one buffer.
void NiDX7Renderer::PurgeGeometryData(NiGeometryData* pkData)
{
    auto kFound = m_kGeometryBuffers.find(pkData->GetUniqueID());
    if (kFound == m_kGeometryBuffers.end())
        return;
    kFound->second->Release();
    m_kGeometryBuffers.erase(kFound);
}

void NiDX7Renderer::ApplyDrawStates(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects, bool bNormals,
                                    unsigned int uiSets)
{
    // Without properties the render states stay as the last draw left them, and the pipeline and
    // lighting get null for them.
    if (pkProperties)
        m_spRenderState->ApplyPropertyState(pkProperties);
    // This has to come before ForEachPass, because it arranges the passes that NextPass then steps
    // through.
    m_spPipeline->Arrange(pkProperties, pkEffects, bNormals, uiSets);
    const NiTexturingProperty* pkTexturing =
        pkProperties ? static_cast<const NiTexturingProperty*>(pkProperties->GetProperty(NiProperty::TEXTURING))
                     : nullptr;
    const NiVertexColorProperty* pkVertexColor =
        pkProperties ? static_cast<const NiVertexColorProperty*>(pkProperties->GetProperty(NiProperty::VERTEX_COLOR))
                     : nullptr;
    m_spLightManager->ApplyLighting(pkEffects, pkTexturing, pkVertexColor);
}

// States come first, so when no buffer is returned they have already been changed.
NiDX7VertexBuffer* NiDX7Renderer::PrepareGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin)
{
    ApplyDrawStates(GetCurrentPropertyState(), GetCurrentEffectState(), pkData->GetNormals() != nullptr,
                    SetCount(pkData));
    return GetGeometryBuffer(pkData, pkSkin);
}

void NiDX7Renderer::DrawGeometry(unsigned int uiType, unsigned int uiVertices, const std::uint16_t* pusIndices,
                                 unsigned int uiIndices, NiGeometryData* pkData, NiSkinInstance* pkSkin)
{
    // With no vertices not even the states are applied.
    NiDX7VertexBuffer* pkBuffer = uiVertices ? PrepareGeometry(pkData, pkSkin) : nullptr;
    if (!pkBuffer)
        return;
    ForEachPass(m_spPipeline, [&] {
        if (pusIndices)
            m_pkDevice->DrawIndexedPrimitiveVB(uiType, pkBuffer, 0, uiVertices, pusIndices, uiIndices, 0);
        else
            m_pkDevice->DrawPrimitiveVB(uiType, pkBuffer, 0, uiVertices, 0);
    });
}

void NiDX7Renderer::DrawStripList(NiDX7VertexBuffer* pkBuffer, unsigned int uiVertices, unsigned int uiStrips,
                                  const unsigned short* pusLengths, const std::uint16_t* pusIndices)
{
    for (unsigned int i = 0; i < uiStrips; ++i)
    {
        m_pkDevice->DrawIndexedPrimitiveVB(PT_TRIANGLESTRIP, pkBuffer, 0, uiVertices, pusIndices, pusLengths[i], 0);
        // The strips' indices lie end to end in one list. With lengths 5 and 4, the first strip
        // reads indices 0 to 4 and the second starts at 5. The pointer is a local copy, so each
        // pass begins again at the first strip.
        pusIndices += pusLengths[i];
    }
}

void NiDX7Renderer::DrawStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin)
{
    const unsigned int uiVertices = pkData->GetVertexCount();
    NiDX7VertexBuffer* pkBuffer = uiVertices ? PrepareGeometry(pkData, pkSkin) : nullptr;
    if (!pkBuffer)
        return;
    // The whole strip list is drawn inside each pass, so pass states change once a pass and not
    // once a strip.
    ForEachPass(m_spPipeline, [&] {
        DrawStripList(pkBuffer, uiVertices, pkData->GetStripCount(), pkData->GetStripLengths(),
                      pkData->GetStripLists());
    });
}

bool NiDX7Renderer::DrawTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                 const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    // False means there was nothing to draw. True does not promise pixels, since DrawGeometry
    // returns quietly when no buffer can be had. The transform and bound are set in either case.
    if (!pkData->GetTriList() || pkData->GetTriangleCount() == 0)
        return false;
    DrawGeometry(PT_TRIANGLELIST, pkData->GetVertexCount(), pkData->GetTriList(), 3u * pkData->GetTriangleCount(),
                 pkData, pkSkin);
    return true;
}

bool NiDX7Renderer::DrawTriangles(NiTrianglesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    // There are no indices: each triangle owns three consecutive vertices, so 10 triangles read
    // 30, and the data must hold that many.
    DrawGeometry(PT_TRIANGLELIST, 3u * pkData->GetTriangleCount(), nullptr, 0, pkData, nullptr);
    return true;
}

bool NiDX7Renderer::DrawTriStrip(NiTriStripData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    // The vertices form a single strip in stored order, so n of them make n - 2 triangles.
    DrawGeometry(PT_TRIANGLESTRIP, pkData->GetVertexCount(), nullptr, 0, pkData, nullptr);
    return true;
}

bool NiDX7Renderer::DrawTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                  const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    if (!pkData->GetStripLengths() || pkData->GetStripCount() == 0)
        return false;
    DrawStrips(pkData, pkSkin);
    return true;
}

bool NiDX7Renderer::DrawLines(NiLinesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    const unsigned int uiCount = pkData->GetVertexCount();
    const unsigned char* pucFlags = pkData->GetFlags();
    if (uiCount == 0 || !pucFlags)
        return false;
    // Two indices a vertex is the most that can be needed, when every vertex starts a line.
    std::uint16_t* pusIndices = m_spVertexCache->GetLineIndexBuffer(2 * uiCount);
    unsigned int uiIndices = 0;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        // A set flag means a line from this vertex to the next, and the last vertex joins back to
        // the first. Four vertices with all flags set give 0-1, 1-2, 2-3, 3-0; with the last flag
        // clear the outline stays open and has six indices.
        if (!pucFlags[i])
            continue;
        pusIndices[uiIndices++] = static_cast<std::uint16_t>(i);
        pusIndices[uiIndices++] = static_cast<std::uint16_t>(i + 1 < uiCount ? i + 1 : 0);
    }
    // With no flag set there is no draw call, yet the result is still true.
    if (uiIndices)
        DrawGeometry(PT_LINELIST, uiCount, pusIndices, uiIndices, pkData, nullptr);
    return true;
}

bool NiDX7Renderer::DrawParticles(NiParticlesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    // The active count indexes the vertex arrays below, so it may not pass their length. The later
    // limit admits 16383 particles, which is 65532 corners.
    unsigned int uiCount = pkData->GetActiveVertexCount();
    if (uiCount > pkData->GetVertexCount())
        uiCount = pkData->GetVertexCount();
    // Four corners a particle, indexed in 16 bits.
    if (uiCount == 0 || !pkData->GetVertices() || uiCount > 0xFFFF / 4)
        return false;
    const NiPoint3* pkNormals = pkData->GetNormals();
    ApplyDrawStates(GetCurrentPropertyState(), GetCurrentEffectState(), pkNormals != nullptr, 1);
    // Particles draw once.
    m_spPipeline->NextPass();

    // The format fixes the order in memory: position, normal, colour, texture coordinates. The
    // copies below follow it, with 12 + 12 + 4 + 8 = 36 bytes a vertex, or 24 without normals.
    const unsigned int uiFVF = FVF_XYZ | (pkNormals ? FVF_NORMAL : 0u) | FVF_DIFFUSE | FVF_TEX1;
    const unsigned int uiStride = NiDX7VertexBufferCache::Stride(uiFVF);
    NiDX7VertexBuffer* pkBuffer = nullptr;
    // The lock also fills in pkBuffer, which the unlock and the draw need. The buffer is the
    // cache's and is not released here.
    unsigned char* pucVertex =
        static_cast<unsigned char*>(m_spVertexCache->LockDynamic(uiFVF, 4 * uiCount, pkBuffer));
    if (!pucVertex)
        return false;
    // Sum and difference of right and up reach the four corners without further products per axis.
    // With right (1, 0, 0), up (0, 1, 0), extent 2 and the particle at the origin, the corners are
    // (-2, -2), (2, -2), (2, 2), (-2, 2), in the order of afUV.
    const NiPoint3 kSum = m_kModelCameraRight + m_kModelCameraUp;
    const NiPoint3 kDifference = m_kModelCameraRight - m_kModelCameraUp;
    const NiPoint3* pkPositions = pkData->GetVertices();
    const NiColorA* pkColors = pkData->GetColors();
    const float* pfSizes = pkData->GetSizes();
    const float afUV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        // The extent is half the side of the square. Without a size array the radius alone decides
        // it.
        const float fExtent = (pfSizes ? pfSizes[i] : 1.0f) * pkData->GetRadius();
        const NiPoint3& kP = pkPositions[i];
        const NiPoint3 akCorner[4] = {kP - kSum * fExtent, kP + kDifference * fExtent, kP + kSum * fExtent,
                                      kP - kDifference * fExtent};
        // Particles without colours are opaque white.
        const std::uint32_t uiColor = pkColors ? NiD3DCommon::PackColor(pkColors[i]) : 0xFFFFFFFFu;
        for (unsigned int j = 0; j < 4; ++j, pucVertex += uiStride)
        {
            std::memcpy(pucVertex, &akCorner[j], 12);
            unsigned int uiOffset = 12;
            if (pkNormals)
            {
                std::memcpy(pucVertex + uiOffset, &pkNormals[i], 12);
                uiOffset += 12;
            }
            std::memcpy(pucVertex + uiOffset, &uiColor, 4);
            std::memcpy(pucVertex + uiOffset + 4, afUV[j], 8);
        }
    }
    // The buffer has to be unlocked before the device may draw from it.
    if (Failed(pkBuffer->Unlock()))
        return false;
    // Each quad is two triangles: 100 particles use 400 vertices and 600 indices.
    m_pkDevice->DrawIndexedPrimitiveVB(PT_TRIANGLELIST, pkBuffer, 0, 4 * uiCount,
                                       m_spVertexCache->GetQuadIndices(uiCount), 6 * uiCount, 0);
    return true;
}

void NiDX7Renderer::BeginScreenSpace(float (&afView)[16], float (&afProjection)[16])
{
    // The matrices are read back from the device before they are overwritten, so the pair of calls
    // needs no knowledge of the camera that set them.
    m_pkDevice->GetTransform(TS_VIEW, afView);
    m_pkDevice->GetTransform(TS_PROJECTION, afProjection);
    m_pkDevice->SetTransform(TS_VIEW, kIdentity);
    m_pkDevice->SetTransform(TS_PROJECTION, m_afScreenProjection);
    m_pkDevice->SetTransform(TS_WORLD, kIdentity);
}

void NiDX7Renderer::EndScreenSpace(const float (&afView)[16], const float (&afProjection)[16])
{
    // The world matrix is not put back: it stays identity until the next SetModelTransform, which
    // each world-space draw calls first.
    m_pkDevice->SetTransform(TS_VIEW, afView);
    m_pkDevice->SetTransform(TS_PROJECTION, afProjection);
}

void NiDX7Renderer::DrawScreenPolygon(NiScreenPolygon* pkPolygon)
{
    if (!m_bInScene || !pkPolygon || pkPolygon->GetVertexCount() < 3 || !pkPolygon->GetVertices())
        return;
    m_kCurrentBound = NiBound();
    float afView[16];
    float afProjection[16];
    BeginScreenSpace(afView, afProjection);
    const unsigned int uiCount = pkPolygon->GetVertexCount();
    // Near and range are those of the last SetCameraData, the same camera whose depth terms are in
    // the screen projection.
    NiDX7VertexBuffer* pkBuffer =
        m_spVertexCache->BuildScreenPolygonBuffer(uiCount, pkPolygon->GetVertices(), pkPolygon->GetTextures(),
                                                  pkPolygon->GetColors(), m_fNear, m_fRange);
    // A missing buffer skips only the draw. Returning here would leave the screen matrices on the
    // device for the draws that follow.
    if (pkBuffer)
    {
        ApplyDrawStates(GetCurrentPropertyState(), GetCurrentEffectState(), false,
                        pkPolygon->GetTextures() ? 1u : 0u);
        // The fan turns around the first vertex: five vertices make three triangles. A polygon
        // whose first vertex cannot see all the others would not be filled correctly.
        ForEachPass(m_spPipeline, [&] { m_pkDevice->DrawPrimitiveVB(PT_TRIANGLEFAN, pkBuffer, 0, uiCount, 0); });
    }
    EndScreenSpace(afView, afProjection);
}

void NiDX7Renderer::DrawScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (!m_bInScene || !pkScreenTexture || pkScreenTexture->GetNumScreenRects() == 0)
        return;
    // The state is made at the first use and then kept for later screen textures.
    if (!m_spScreenTextureState)
        m_spScreenTextureState = NiD3DCommon::MakeScreenTextureState();
    if (pkScreenTexture->GetTexturingProperty())
        m_spScreenTextureState->SetProperty(pkScreenTexture->GetTexturingProperty());

    // The current states are swapped for the duration of the draw and must be put back at the end,
    // or later geometry would be drawn with the screen texture's properties and no effects.
    NiPropertyState* pkProperties = GetCurrentPropertyState();
    NiDynamicEffectState* pkEffects = GetCurrentEffectState();
    SetCurrentPropertyState(m_spScreenTextureState);
    SetCurrentEffectState(nullptr);
    float afView[16];
    float afProjection[16];
    BeginScreenSpace(afView, afProjection);
    const unsigned int uiWidth = m_pkCurrentFrameBuffer ? static_cast<unsigned int>(m_pkCurrentFrameBuffer->GetWidth()) : 0;
    const unsigned int uiHeight =
        m_pkCurrentFrameBuffer ? static_cast<unsigned int>(m_pkCurrentFrameBuffer->GetHeight()) : 0;
    // The call also fills m_kScreenIndices, which the draw reads, so the vector must not change in
    // between.
    NiDX7VertexBuffer* pkBuffer =
        m_spVertexCache->BuildScreenTextureBuffer(*pkScreenTexture, uiWidth, uiHeight, m_kScreenIndices);
    if (pkBuffer)
    {
        // Four vertices and six indices a rectangle: three rectangles use 12 and 18.
        const unsigned int uiRects = pkScreenTexture->GetNumScreenRects();
        ApplyDrawStates(m_spScreenTextureState, nullptr, false, 1);
        ForEachPass(m_spPipeline, [&] {
            m_pkDevice->DrawIndexedPrimitiveVB(PT_TRIANGLELIST, pkBuffer, 0, 4 * uiRects, m_kScreenIndices.data(),
                                               6 * uiRects, 0);
        });
    }
    EndScreenSpace(afView, afProjection);
    SetCurrentPropertyState(pkProperties);
    SetCurrentEffectState(pkEffects);
}

// ---------------------------------------------------------------------------------------------
// The deferred batch.

void NiDX7Renderer::BeginBatch(NiPropertyState* pkProperties, NiDynamicEffectState* pkEffects)
{
    // Both are plain pointers without a reference, so the caller keeps the states alive until
    // EndBatch.
    m_pkBatchProperties = pkProperties;
    m_pkBatchEffects = pkEffects;
    // The flag tells states given as null from no BeginBatch at all; in the second case EndBatch
    // uses the renderer's current states.
    m_bBatchStates = true;
}

void NiDX7Renderer::BatchTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                  const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData || !pkData->GetTriList() || pkData->GetTriangleCount() == 0)
        return;
    // The item holds a reference to the geometry data, but the skin and the triangle list are
    // plain pointers, and the counts are taken now. They must stay valid and unchanged until
    // EndBatch. The null length pointer marks the item as a plain triangle list.
    m_kBatch.push_back({pkData, pkSkin, kWorld, kWorldBound, pkData->GetVertexCount(), PT_TRIANGLELIST,
                        pkData->GetTriangleCount(), 1, nullptr, pkData->GetTriList()});
}

void NiDX7Renderer::BatchTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                   const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData || !pkData->GetStripLengths() || pkData->GetStripCount() == 0 ||
        pkData->GetTriangleCount() == 0)
        return;
    // The length array doubles as the mark of a strip item when EndBatch chooses how to draw.
    m_kBatch.push_back({pkData, pkSkin, kWorld, kWorldBound, pkData->GetVertexCount(), PT_TRIANGLESTRIP,
                        pkData->GetTriangleCount(), pkData->GetStripCount(), pkData->GetStripLengths(),
                        pkData->GetStripLists()});
}

void NiDX7Renderer::EndBatch()
{
    if (!m_kBatch.empty())
    {
        NiPropertyState* pkProperties = m_bBatchStates ? m_pkBatchProperties : GetCurrentPropertyState();
        NiDynamicEffectState* pkEffects = m_bBatchStates ? m_pkBatchEffects : GetCurrentEffectState();
        const BatchItem& kFirst = m_kBatch.front();
        // Normals and texture sets are judged by the first item alone, so the items of one batch
        // should agree in both.
        ApplyDrawStates(pkProperties, pkEffects, kFirst.m_spData->GetNormals() != nullptr, SetCount(kFirst.m_spData));
        // Passes are the outer loop: ten items in two passes make twenty draws but only two pass
        // changes, and all items finish the first pass before any enters the second. The world
        // matrix is therefore set again for each item in each pass.
        ForEachPass(m_spPipeline, [&] {
            for (const BatchItem& kItem : m_kBatch)
            {
                SetModelTransform(kItem.m_kWorld);
                m_kCurrentBound = kItem.m_kBound;
                // Changed data is written in the first pass and reused in later ones, while a
                // skinned item is deformed again in each pass.
                NiDX7VertexBuffer* pkBuffer =
                    kItem.m_uiVertices ? GetGeometryBuffer(kItem.m_spData, kItem.m_pkSkin) : nullptr;
                // An item without a buffer is passed over and the rest of the batch still draws.
                if (!pkBuffer)
                    continue;
                if (kItem.m_pusLengths)
                    DrawStripList(pkBuffer, kItem.m_uiVertices, kItem.m_uiDraws, kItem.m_pusLengths,
                                  kItem.m_pusIndices);
                else
                    m_pkDevice->DrawIndexedPrimitiveVB(kItem.m_uiType, pkBuffer, 0, kItem.m_uiVertices,
                                                       kItem.m_pusIndices, 3 * kItem.m_uiTriangles, 0);
            }
        });
    }
    // Runs for an empty batch too. It drops the references to the geometry data and forgets the
    // states, so the next batch cannot inherit them.
    m_kBatch.clear();
    m_pkBatchProperties = nullptr;
    m_pkBatchEffects = nullptr;
    m_bBatchStates = false;
}
