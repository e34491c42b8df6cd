// Geometry drawing of the Direct3D 7 renderer: the model transform, the cached vertex buffer of
// each geometry data (rewritten when the data's change marker is set) and the pass loop of the
// triangle, strip and line draws.
#include "engine/core/geometry/NiLinesData.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStripData.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/geometry/NiTrianglesData.h"
#include "engine/core/properties/NiPropertyState.h"
#include "engine/core/properties/NiTexturingProperty.h"
#include "engine/core/properties/NiVertexColorProperty.h"
#include "engine/render/dx7/NiDX7Device.h"
#include "engine/render/dx7/NiDX7Renderer.h"

#include <vector>

using namespace NiDD7;

// Builds the world matrix for Direct3D, which multiplies row vectors: the rotation goes in
// transposed and the translation in the fourth row. With scale 2, rotation entry (0, 1) is doubled
// and lands in afWorld[4]. It also brings the camera's right and up vectors into model space for
// the draw that follows.
void NiDX7Renderer::SetModelTransform(const NiTransform& kWorld)
{
    const NiMatrix3& kRotate = kWorld.m_Rotate;
    const float fScale = kWorld.m_fScale;
    float afWorld[16] = {};
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            afWorld[iRow * 4 + iColumn] = kRotate.GetEntry(iColumn, iRow) * fScale;
    }
    afWorld[12] = kWorld.m_Translate.x;
    afWorld[13] = kWorld.m_Translate.y;
    afWorld[14] = kWorld.m_Translate.z;
    afWorld[15] = 1.0f;
    m_pkDevice->SetTransform(TS_WORLD, afWorld);
    m_spRenderState->SetNormalizeNormals(fScale);

    // Model space: the transpose of (rotation times scale) applied to the camera's vectors.
    NiPoint3 kRight;
    NiPoint3 kUp;
    // Multiplying by the scale keeps dot products equal: a model-space vector dotted with kRight
    // gives what its rotated and scaled world vector gives with m_kCameraRight. The indexing from
    // x relies on x, y and z lying next to each other in NiPoint3.
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        const NiPoint3 kColumn(kRotate.GetEntry(0, iAxis), kRotate.GetEntry(1, iAxis), kRotate.GetEntry(2, iAxis));
        (&kRight.x)[iAxis] = kColumn.Dot(m_kCameraRight) * fScale;
        (&kUp.x)[iAxis] = kColumn.Dot(m_kCameraUp) * fScale;
    }
    m_kModelCameraRight = kRight;
    m_kModelCameraUp = kUp;
}

// Finds or builds the vertex buffer of the data, keyed by its id. The map holds one reference per
// entry and the returned pointer is borrowed from it, so a caller must not release it or keep it
// past a purge.
NiDX7VertexBuffer* NiDX7Renderer::GetGeometryBuffer(NiGeometryData* pkData)
{
    const bool bChanged = (pkData->GetChangeFlags() & 0xFFFF) != 0;
    auto kFound = m_kGeometryBuffers.find(pkData->GetUniqueID());
    NiDX7VertexBuffer* pkBuffer = nullptr;
    if (kFound != m_kGeometryBuffers.end())
    {
        pkBuffer = kFound->second;
        if (bChanged)
        {
            // The old buffer goes into the build and is released only afterwards.
            // BuildGeometryBuffer therefore has to return a reference of its own, even when it
            // hands the same buffer back.
            NiDX7VertexBuffer* pkRebuilt = m_spVertexCache->BuildGeometryBuffer(pkData, pkBuffer, true);
            pkBuffer->Release();
            pkBuffer = pkRebuilt;
            // After a failed rebuild the entry must go, because its reference has already been
            // released.
            if (pkBuffer)
                kFound->second = pkBuffer;
            else
                m_kGeometryBuffers.erase(kFound);
        }
    }
    else
    {
        pkBuffer = m_spVertexCache->BuildGeometryBuffer(pkData, nullptr, true);
        if (pkBuffer)
            m_kGeometryBuffers[pkData->GetUniqueID()] = pkBuffer;
    }
    // The marker is cleared after a failed build as well. The next draw still tries again, because
    // a missing entry is built whatever the marker says.
    pkData->SetChangeFlags(0);
    return pkBuffer;
}

// Drops the map's references; each geometry data gets a new buffer at its next draw, changed or
// not.
void NiDX7Renderer::ReleaseGeometryBuffers()
{
    for (auto& kEntry : m_kGeometryBuffers)
        kEntry.second->Release();
    m_kGeometryBuffers.clear();
}

void NiDX7Renderer::PurgeGeometryData(NiGeometryData* pkData)
{
    auto kFound = m_kGeometryBuffers.find(pkData->GetUniqueID());
    if (kFound == m_kGeometryBuffers.end())
        return;
    kFound->second->Release();
    m_kGeometryBuffers.erase(kFound);
}

// Sets render states, texture stages and lighting from the current property and effect states.
// Without a property state the render states stay as they are, while the pipeline and the lights
// are still told that there is none. Arrange has to run here, before the draw loops call NextPass.
void NiDX7Renderer::ApplyDrawStates(bool bNormals, unsigned int uiSets)
{
    NiPropertyState* pkProperties = GetCurrentPropertyState();
    if (pkProperties)
        m_spRenderState->ApplyPropertyState(pkProperties);
    m_spPipeline->Arrange(pkProperties, GetCurrentEffectState(), bNormals, uiSets);
    const NiTexturingProperty* pkTexturing =
        pkProperties ? static_cast<const NiTexturingProperty*>(pkProperties->GetProperty(NiProperty::TEXTURING))
                     : nullptr;
    const NiVertexColorProperty* pkVertexColor =
        pkProperties ? static_cast<const NiVertexColorProperty*>(pkProperties->GetProperty(NiProperty::VERTEX_COLOR))
                     : nullptr;
    m_spLightManager->ApplyLighting(GetCurrentEffectState(), pkTexturing, pkVertexColor);
}

NiDX7VertexBuffer* NiDX7Renderer::PrepareGeometry(NiGeometryData* pkData)
{
    // Direct3D 7 vertices carry at most eight sets of texture coordinates.
    const unsigned int uiSets = pkData->GetTextureSets() < 8 ? pkData->GetTextureSets() : 8u;
    ApplyDrawStates(pkData->GetNormals() != nullptr, uiSets);
    return GetGeometryBuffer(pkData);
}

// Draws one list or strip once per pass; a null pusIndices means the vertices are taken in order.
// With no vertices or no buffer nothing is drawn, and the caller is not told.
void NiDX7Renderer::DrawGeometry(unsigned int uiType, unsigned int uiVertices, const std::uint16_t* pusIndices,
                                 unsigned int uiIndices, NiGeometryData* pkData)
{
    NiDX7VertexBuffer* pkBuffer = uiVertices ? PrepareGeometry(pkData) : nullptr;
    if (!pkBuffer)
        return;
    bool bMore = true;
    while (bMore)
    {
        // NextPass sets up the pass to be drawn now and answers for the one after it, so the draw
        // follows even when it returns false.
        bMore = m_spPipeline->NextPass();
        if (pusIndices)
            m_pkDevice->DrawIndexedPrimitiveVB(uiType, pkBuffer, 0, uiVertices, pusIndices, uiIndices, 0);
        else
            m_pkDevice->DrawPrimitiveVB(uiType, pkBuffer, 0, uiVertices, 0);
    }
}

void NiDX7Renderer::DrawStrips(NiTriStripsData* pkData)
{
    const unsigned int uiVertices = pkData->GetVertexCount();
    NiDX7VertexBuffer* pkBuffer = uiVertices ? PrepareGeometry(pkData) : nullptr;
    if (!pkBuffer)
        return;
    bool bMore = true;
    while (bMore)
    {
        bMore = m_spPipeline->NextPass();
        // Every pass starts again at the first index. The strips lie end to end, so lengths 5 and
        // 4 read entries 0 to 4 and then 5 to 8.
        const std::uint16_t* pusIndices = pkData->GetStripLists();
        for (unsigned int i = 0; i < pkData->GetStripCount(); ++i)
        {
            const unsigned int uiLength = pkData->GetStripLengths()[i];
            m_pkDevice->DrawIndexedPrimitiveVB(PT_TRIANGLESTRIP, pkBuffer, 0, uiVertices, pusIndices, uiLength, 0);
            pusIndices += uiLength;
        }
    }
}

bool NiDX7Renderer::DrawTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                 const NiBound& kWorldBound)
{
    // Skinned geometry is drawn by a later layer of this renderer.
    if (!m_bInScene || !pkData || pkSkin)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    if (!pkData->GetTriList() || pkData->GetTriangleCount() == 0)
        return false;
    DrawGeometry(PT_TRIANGLELIST, pkData->GetVertexCount(), pkData->GetTriList(), 3u * pkData->GetTriangleCount(),
                 pkData);
    return true;
}

bool NiDX7Renderer::DrawTriangles(NiTrianglesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    // Every three vertices in order make a triangle, so 10 triangles read 30 vertices.
    DrawGeometry(PT_TRIANGLELIST, 3u * pkData->GetTriangleCount(), nullptr, 0, pkData);
    return true;
}

bool NiDX7Renderer::DrawTriStrip(NiTriStripData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    DrawGeometry(PT_TRIANGLESTRIP, pkData->GetVertexCount(), nullptr, 0, pkData);
    return true;
}

bool NiDX7Renderer::DrawTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                  const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData || pkSkin)
        return false;
    SetModelTransform(kWorld);
    m_kCurrentBound = kWorldBound;
    if (!pkData->GetStripLengths() || pkData->GetStripCount() == 0)
        return false;
    DrawStrips(pkData);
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
    // Room for one segment of two indices per vertex, the most the flags can ask for. The memory
    // comes from the vertex cache and is not freed here.
    std::uint16_t* pusIndices = m_spVertexCache->GetLineIndexBuffer(2 * uiCount);
    unsigned int uiIndices = 0;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        // A set flag joins a vertex to the next one, and the last vertex to the first. With four
        // vertices, flags 1, 1, 0, 1 give the segments (0, 1), (1, 2) and (3, 0).
        if (!pucFlags[i])
            continue;
        pusIndices[uiIndices++] = static_cast<std::uint16_t>(i);
        pusIndices[uiIndices++] = static_cast<std::uint16_t>(i + 1 < uiCount ? i + 1 : 0);
    }
    if (uiIndices)
        DrawGeometry(PT_LINELIST, uiCount, pusIndices, uiIndices, pkData);
    return true;
}
