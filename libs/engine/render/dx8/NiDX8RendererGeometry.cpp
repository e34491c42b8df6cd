// The drawing side of NiDX8Renderer: the generic draw with its pass loop, buffer packing,
// triangle shapes and strips, hardware skinning by partitions, particles, lines, screen
// polygons and screen textures.
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/geometry/NiLinesData.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/geometry/NiTriStripData.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"
#include "libs/engine/core/geometry/NiTrianglesData.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/render/common/NiD3DScreenTexture.h"
#include "libs/engine/render/dx8/NiDX8BufferGroupSet.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8MultiTexturePipeline.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"
#include "libs/engine/render/dx8/NiDX8RendererSpecificData.h"
#include "libs/engine/render/dx8/NiDX8VertexShader.h"

#include <cstring>
#include <vector>

using namespace NiD3D;

namespace
{
// Object flags of ConfigurePasses and pass flags of SetupPass.
enum : unsigned int
{
    // The two sets reuse the same bits: 0x40000000 is DRAW_NOTHING in the value BeginDraw returns
    // but SKIP_PASS in a SetupPass result, and 0x00800000 is SKIP_WORLD in the one and SKIP_BONES
    // in the other. Test a flag only against the value it belongs to.
    DRAW_NOTHING = 0x40000000,
    SKIP_LIGHTS = 0x10000000,
    SKIP_WORLD = 0x00800000,
    SKIP_PASS = 0x40000000,
    SKIP_STREAMS = 0x20000000,
    SKIP_PIXEL_SHADER = 0x08000000,
    SKIP_VERTEX_SHADER = 0x04000000,
    SKIP_PACKING = 0x02000000,
    SKIP_EXTRA_STATES = 0x01000000,
    SKIP_BONES = 0x00800000,
    SKIP_VERTEX_BLEND = 0x00400000,
    // A mask, not a single flag: while any of the low 16 bits of a SetupPass result is set, the
    // pass loops go round again.
    PASSES_FOLLOWING = 0xFFFF
};

typedef NiDX8GeometryBufferData Holder;

// The cast is unchecked and lets null through, so callers test the result before they read from
// it.
Holder* HolderOf(void* pvData)
{
    return static_cast<Holder*>(pvData);
}

// Direct3D stores one weight fewer than the matrices it blends, since the last weight is what
// remains to 1. Four bones therefore give 3 and three give 2. A single bone still asks for one
// weight, zero switches blending off, and counts above four are held at 3.
unsigned int VertexBlendValue(unsigned int uiBonesPerVertex)
{
    static const unsigned int s_auiValues[5] = {0, 1, 1, 2, 3};
    return uiBonesPerVertex < 5 ? s_auiValues[uiBonesPerVertex] : 3u;
}

// Direct3D multiplies row vectors, so the rotation is written transposed and the translation goes
// into the fourth row. With no rotation, scale 2 and translation (5, 0, 0), the first row is 2 0 0
// 0 and the last is 5 0 0 1.
void MatrixOf(const NiTransform& kTransform, float afMatrix[16])
{
    const NiMatrix3& kR = kTransform.m_Rotate;
    const float s = kTransform.m_fScale;
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            afMatrix[iRow * 4 + iColumn] = kR.GetEntry(iColumn, iRow) * s;
        afMatrix[iRow * 4 + 3] = 0.0f;
    }
    afMatrix[12] = kTransform.m_Translate.x;
    afMatrix[13] = kTransform.m_Translate.y;
    afMatrix[14] = kTransform.m_Translate.z;
    afMatrix[15] = 1.0f;
}

// A holder without a group counts as static. The pack methods ask this to decide whether the
// change marks may be cleared.
bool IsDynamic(const Holder* pkHolder)
{
    return pkHolder->m_pkGroup && pkHolder->m_pkGroup->IsDynamic();
}

// The index list the renderer draws from: the data's own current list where it has one.
const unsigned short* CurrentIndexList(NiGeometryData* pkData, const Holder* pkHolder)
{
    // Asked anew at each pack, because the data may have replaced its list since the holder last
    // noted it. Data of other types keeps the pointer already in the holder.
    if (NiTriShapeData* pkShape = NiDynamicCast<NiTriShapeData>(pkData))
        return pkShape->GetTriList();
    if (NiTriStripsData* pkStrips = NiDynamicCast<NiTriStripsData>(pkData))
        return pkStrips->GetStripLists();
    return pkHolder->m_pusIndexList;
}

// A strip of n triangles needs n + 2 indices, so each strip adds two to the triangle count. Strips
// of 5 and 4 indices hold 3 + 2 triangles, and 5 + 2 * 2 gives back the 9 indices. The primitive
// type, primitive count and strip count must be set beforehand.
unsigned int IndexCount(const Holder* pkHolder)
{
    if (pkHolder->m_uiPrimitiveType == PT_TRIANGLELIST)
        return 3 * pkHolder->m_uiPrimitiveCount;
    return pkHolder->m_uiPrimitiveCount + 2 * pkHolder->m_uiStripCount;
}

// Triangle-based data may draw fewer triangles than it holds, so its active count wins. Other data
// keeps the count already in the holder.
unsigned int TriangleCount(NiGeometryData* pkData, const Holder* pkHolder)
{
    const NiTriBasedGeomData* pkTriangles = NiDynamicCast<NiTriBasedGeomData>(pkData);
    return pkTriangles ? pkTriangles->GetActiveTriangleCount() : pkHolder->m_uiPrimitiveCount;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The generic draw

bool NiDX8Renderer::UsesHardwareSkinning(NiSkinInstance* pkSkin) const
{
    // Needs at least four blend matrices, the most VertexBlendValue ever asks for. With fewer, the
    // skin goes through DrawObject instead and its vertices are packed again at each draw.
    return pkSkin && pkSkin->GetSkinData() && m_uiMaxVertexBlendMatrices > 3;
}

// Attaches the renderer data that the later steps look up. Skinned geometry can succeed without a
// holder of its own, since there the holders hang on the skin's partitions.
bool NiDX8Renderer::PrepareGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin)
{
    m_pkBufferGroups->PrepareGeometry(m_pkPrivateGroup, pkData, pkSkin, 0);
    return pkData->GetRendererData() != nullptr ||
           (pkSkin && pkSkin->GetSkinData() && pkSkin->GetSkinData()->GetSkinPartition());
}

// Tells BeginDraw which vertex parts the passes can count on. A packed holder answers from its
// status bits, because the buffer's contents then matter more than the arrays in the data.
// Otherwise the arrays themselves are asked.
void NiDX8Renderer::DescribeVertices(const NiGeometryData* pkData, const Holder* pkHolder, bool& bNormals,
                                     unsigned int& uiSets) const
{
    // Particles, lines and screen elements are drawn with null data, so for them the status is the
    // only source, whether or not PACKED is set.
    if (!pkData || (pkHolder && pkHolder->m_pkRange && (pkHolder->m_uiStatus & Holder::PACKED)))
    {
        bNormals = pkHolder && (pkHolder->m_uiStatus & Holder::HAS_NORMALS) != 0;
        uiSets = pkHolder ? pkHolder->GetStatusTextureSets() : 0;
    }
    else
    {
        bNormals = pkData->GetNormals() != nullptr;
        uiSets = pkData->GetTextures() ? pkData->GetTextureSets() : 0;
    }
    // Direct3D 8 vertex formats carry at most eight sets of texture coordinates.
    if (uiSets > 8)
        uiSets = 8;
}

// Opens a draw and returns the object flags for the caller to test. The pipeline has to be
// selected before its passes are configured. Each call must be matched by an EndDraw on the
// pipeline manager, which both DrawObject and DrawSkinned make on their way out.
unsigned int NiDX8Renderer::BeginDraw(NiPropertyState* pkState, NiDynamicEffectState* pkEffects, bool,
                                      unsigned int uiSets)
{
    // The default state is made on first need and then kept, so later draws without a state share
    // the one object.
    if (!pkState)
    {
        // Drawn without states: the defaults of every property.
        if (!m_spDefaultState)
            m_spDefaultState = new NiPropertyState();
        pkState = m_spDefaultState;
    }
    // Remembered for the rest of the draw: ApplyLights and PackDrawVertices read the state from
    // here, so neither may run before BeginDraw.
    m_pkDrawState = pkState;
    // A pipeline set by the caller, as DrawScreenTexture does, overrides the choice the manager
    // would make from the properties.
    if (m_pkDrawPipeline)
        m_spPipelineManager->SelectPipeline(m_pkDrawPipeline, pkState);
    else
        m_spPipelineManager->SelectPipeline(pkState);
    m_spRenderState->ApplyProperties(pkState);
    return m_spPipelineManager->ConfigurePasses(pkState, pkEffects, uiSets);
}

// Call after BeginDraw, since the properties come from m_pkDrawState and not from the current
// property state.
void NiDX8Renderer::ApplyLights(NiDynamicEffectState* pkEffects)
{
    // Lighting follows the draw's texturing and vertex-colour properties; the lights of the
    // effect state are switched when they change.
    const NiPropertyState* pkState = m_pkDrawState;
    m_spLightManager->ApplyLighting(
        pkEffects,
        pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING))
                : nullptr,
        pkState ? static_cast<const NiVertexColorProperty*>(pkState->GetProperty(NiProperty::VERTEX_COLOR))
                : nullptr);
}

// The model-space axes leave the scale out and so keep their length. DrawParticles depends on both
// results and calls this itself before it builds its corners, ahead of the call inside DrawObject.
void NiDX8Renderer::SetWorldTransform(const NiTransform& kWorld)
{
    MatrixOf(kWorld, m_afWorld);
    m_pkDevice->SetTransform(TS_WORLD, m_afWorld);
    // The camera's axes in the object's model space (for camera-facing quads).
    const NiMatrix3& kR = kWorld.m_Rotate;
    // With the vector on the left the rotation acts as its transpose, which for a rotation is its
    // inverse, so a world direction comes out in model space.
    m_kModelCameraRight = m_kCameraRight * kR;
    m_kModelCameraUp = m_kCameraUp * kR;
}

// The device keeps this state between draws. That is why DrawObject sets it back to 0 before
// unskinned geometry, which would otherwise still be blended after a skinned draw.
void NiDX8Renderer::SetVertexBlend(unsigned int uiBonesPerVertex)
{
    m_spRenderState->SetRenderState(RS_VERTEXBLEND, VertexBlendValue(uiBonesPerVertex));
}

// Loads one partition's bones into the device's world matrices. A partition numbers its bones from
// zero: with m_kBones holding 7 and 2, matrix 0 gets bone 7 of the skin and matrix 1 gets bone 2.
// In Direct3D 8 matrix 0 is also the ordinary world transform, so a skinned draw overwrites it.
void NiDX8Renderer::SetBoneTransforms(NiSkinInstance* pkSkin, const NiSkinPartition::Partition& kPartition)
{
    NiSkinData* pkSkinData = pkSkin->GetSkinData();
    NiAVObject* const* ppkBones = pkSkin->GetBones();
    const unsigned int uiBones = pkSkinData->GetBoneCount();
    for (unsigned int i = 0; i < kPartition.m_usBones && i < kPartition.m_kBones.size(); ++i)
    {
        const unsigned int uiBone = kPartition.m_kBones[i];
        // A bone that is out of range or absent is passed over and its slot keeps the matrix it
        // had. The index i still advances, so the bones after it stay in their own slots.
        if (uiBone >= uiBones || !ppkBones || !ppkBones[uiBone])
            continue;
        // Read from right to left: the vertex goes from skin space into the bone's space and then
        // into the world. The result already lands in world space, which is why DrawSkinned takes
        // no world transform.
        const NiTransform kBoneWorld =
            ppkBones[uiBone]->GetWorldTransform() * pkSkinData->GetBoneData()[uiBone].m_kSkinToBone;
        float afMatrix[16];
        MatrixOf(kBoneWorld, afMatrix);
        m_pkDevice->SetTransform(WorldMatrix(i), afMatrix);
    }
}

// Binds what the pass flags do not skip, then issues the draw calls in one of three forms: without
// indices, strip by strip, or in a single indexed call. The holder must have a range; both callers
// test for it first.
void NiDX8Renderer::SubmitPrimitives(const Holder* pkHolder, unsigned int uiPassFlags)
{
    const NiDX8BufferRange* pkRange = pkHolder->m_pkRange;
    if (!(uiPassFlags & SKIP_STREAMS))
    {
        m_pkDevice->SetStreamSource(0, pkRange->m_pkBuffer, pkHolder->m_uiStride);
        // The indices count from the holder's own first vertex. The second argument shifts them to
        // where the range lies in the shared vertex buffer, so a range that moves needs no new
        // indices.
        if (pkHolder->m_pkIndexBuffer)
            m_pkDevice->SetIndices(pkHolder->m_pkIndexBuffer, pkHolder->m_uiFirstVertex);
    }
    if (!(uiPassFlags & SKIP_PIXEL_SHADER))
        m_spPipelineManager->ApplyPixelShader();
    if (!(uiPassFlags & SKIP_VERTEX_SHADER))
        m_spPipelineManager->ApplyVertexShader(pkHolder->m_uiFVF);
    if (!(uiPassFlags & SKIP_EXTRA_STATES))
        m_spPipelineManager->ApplyExtraStates();

    // Without indices there is no base vertex to shift by, so the first vertex is passed to the
    // draw call directly.
    if (!pkHolder->m_pkIndexBuffer)
    {
        if (pkHolder->m_uiPrimitiveCount)
            m_pkDevice->DrawPrimitive(pkHolder->m_uiPrimitiveType, pkHolder->m_uiFirstVertex,
                                      pkHolder->m_uiPrimitiveCount);
        return;
    }
    if (pkHolder->m_pusStripLengths && pkHolder->m_uiStripCount)
    {
        // The strips lie end to end in the index buffer and each gets its own call, two fewer
        // triangles than its length. From first index 0, lengths 5 and 4 draw 3 triangles at index
        // 0 and 2 triangles at index 5.
        unsigned int uiStart = pkHolder->m_uiFirstIndex;
        for (unsigned int i = 0; i < pkHolder->m_uiStripCount; ++i)
        {
            const unsigned int uiLength = pkHolder->m_pusStripLengths[i];
            // A strip of fewer than three indices has no triangle, and the unsigned subtraction
            // would wrap for lengths 0 and 1. Its length is still added to the start below, so the
            // next strip is found in the right place.
            if (uiLength > 2)
                m_pkDevice->DrawIndexedPrimitive(pkHolder->m_uiPrimitiveType, 0, pkHolder->m_uiVertexCount,
                                                 uiStart, uiLength - 2);
            uiStart += uiLength;
        }
        return;
    }
    // Direct3D does not accept a draw of zero primitives, so an empty holder makes no call.
    if (pkHolder->m_uiPrimitiveCount)
        m_pkDevice->DrawIndexedPrimitive(pkHolder->m_uiPrimitiveType, 0, pkHolder->m_uiVertexCount,
                                         pkHolder->m_uiFirstIndex, pkHolder->m_uiPrimitiveCount);
}

// The common path for everything that is not skinned by the device. With bPack true the buffers
// are filled from pkData inside the pass loop. With false the caller has filled the holder already
// and pkData may be null.
void NiDX8Renderer::DrawObject(NiGeometryData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                               const NiBound& kBound, Holder* pkHolder, bool bPack)
{
    if (!pkHolder || !m_spPipelineManager)
        return;
    bool bNormals = false;
    unsigned int uiSets = 0;
    DescribeVertices(pkData, pkHolder, bNormals, uiSets);
    NiDynamicEffectState* pkEffects = GetCurrentEffectState();
    const unsigned int uiObject = BeginDraw(GetCurrentPropertyState(), pkEffects, bNormals, uiSets);
    SetVertexBlend(0);
    // The bound is renewed together with the world transform, so when the flag skips one, the
    // other keeps its last value too.
    if (!(uiObject & SKIP_WORLD))
    {
        SetWorldTransform(kWorld);
        m_kCurrentBound = kBound;
    }
    if (!(uiObject & SKIP_LIGHTS))
        ApplyLights(pkEffects);
    if (!(uiObject & DRAW_NOTHING))
    {
        // Packing happens at most once per draw, in the first pass that neither skips itself nor
        // forbids it. It must come after BeginDraw, because a vertex shader in the draw's state
        // may decide the vertex layout.
        bool bPacked = !bPack;
        unsigned int uiPass = 0;
        do
        {
            uiPass = m_spPipelineManager->SetupPass();
            // In a do-while loop continue jumps to the condition, so a skipped pass still lets the
            // ones after it run.
            if (uiPass & SKIP_PASS)
                continue;
            if (!bPacked && !(uiPass & SKIP_PACKING))
            {
                bPacked = true;
                // A failed pack leaves the loop but not the method, so EndDraw still closes the
                // draw.
                if (!PackGeometryBuffers(pkData, pkSkin, pkHolder))
                    break;
            }
            if (!pkHolder->m_pkRange)
                break;
            SubmitPrimitives(pkHolder, uiPass);
        } while (uiPass & PASSES_FOLLOWING);
    }
    // Reached in every case once BeginDraw has run, even when nothing was drawn.
    m_spPipelineManager->EndDraw();
}

// Draws a skin partition by partition, each with its own buffers and bone matrices. The passes
// form the outer loop, so all partitions are drawn in one pass before the next is set up. The skin
// must have skin data, which UsesHardwareSkinning has checked.
void NiDX8Renderer::DrawSkinned(NiGeometryData* pkData, NiSkinInstance* pkSkin, const NiBound& kBound)
{
    NiSkinPartition* pkPartitions = pkSkin->GetSkinData()->GetSkinPartition();
    // Returns before BeginDraw, so no EndDraw is owed here.
    if (!pkPartitions || pkPartitions->GetPartitionCount() == 0)
        return;
    bool bNormals = false;
    unsigned int uiSets = 0;
    // The first partition's holder speaks for the vertex parts of them all, since the passes are
    // configured once for the whole skin.
    DescribeVertices(pkData, HolderOf(pkPartitions->GetPartitions()[0].m_pvRendererData), bNormals, uiSets);
    NiDynamicEffectState* pkEffects = GetCurrentEffectState();
    const unsigned int uiObject = BeginDraw(GetCurrentPropertyState(), pkEffects, bNormals, uiSets);
    if (!(uiObject & SKIP_LIGHTS))
        ApplyLights(pkEffects);
    if (!(uiObject & DRAW_NOTHING))
    {
        bool bFirst = true;
        unsigned int uiPass = 0;
        do
        {
            uiPass = m_spPipelineManager->SetupPass();
            if (uiPass & SKIP_PASS)
                continue;
            m_kCurrentBound = kBound;
            for (unsigned int i = 0; i < pkPartitions->GetPartitionCount(); ++i)
            {
                NiSkinPartition::Partition& kPartition = pkPartitions->GetPartitions()[i];
                Holder* pkHolder = HolderOf(kPartition.m_pvRendererData);
                if (!pkHolder)
                    continue;
                // Buffers are packed only in the first pass that is not skipped; later passes
                // reuse them. A partition that cannot be packed is left out of that pass while the
                // others go on.
                if (bFirst && !(uiPass & SKIP_PACKING) &&
                    !PackPartitionBuffers(pkData, pkSkin, &kPartition, pkHolder))
                    continue;
                if (!pkHolder->m_pkRange)
                    continue;
                if (!(uiPass & SKIP_VERTEX_BLEND))
                    SetVertexBlend(kPartition.m_usBonesPerVertex);
                // The matrices have to be loaded again for each partition, because every partition
                // starts numbering its bones at matrix 0.
                if (!(uiPass & SKIP_BONES))
                    SetBoneTransforms(pkSkin, kPartition);
                SubmitPrimitives(pkHolder, uiPass);
            }
            bFirst = false;
        } while (uiPass & PASSES_FOLLOWING);
    }
    // Once packed, the geometry's own change marks are spent.
    pkData->SetChangeFlags(0);
    m_spPipelineManager->EndDraw();
}

// ---------------------------------------------------------------------------------------------
// Buffer packing

void NiDX8Renderer::TakeRange(Holder* pkHolder, NiDX8BufferRange* pkRange)
{
    // A pack may write into the range it was given and hand the same one back. Releasing it then
    // would free the vertices just written.
    if (pkRange == pkHolder->m_pkRange)
        return;
    // The old range is released while the holder still points at it, since ReleaseRange finds it
    // through the holder.
    NiDX8BufferGroupSet::ReleaseRange(pkHolder);
    pkHolder->m_pkRange = pkRange;
}

// Fills the holder's index buffer, or exchanges it for the one the index manager returns. With no
// indices, or if the manager returns nothing, the holder keeps the buffer it had.
void NiDX8Renderer::PackIndices(const unsigned short* pusIndices, unsigned int uiCount, Holder* pkHolder)
{
    if (!pusIndices || uiCount == 0)
        return;
    // Goes in as the size of the present buffer and is stored afterwards as the size of the buffer
    // in use. It is written back only on success, so size and buffer stay in step.
    unsigned int uiSize = pkHolder->m_uiIndexBufferSize;
    // Managed, so that the indices survive a device reset even when the data let its lists go.
    NiDX8IndexBuffer* pkBuffer = m_spIndexManager->PackBuffer(pusIndices, uiCount, pkHolder->m_pkIndexBuffer,
                                                              uiSize, POOL_MANAGED, USAGE_WRITEONLY);
    if (!pkBuffer)
        return;
    // Only a different buffer costs the old one its reference; if the same one comes back, it
    // stays as it is.
    if (pkBuffer != pkHolder->m_pkIndexBuffer)
    {
        if (pkHolder->m_pkIndexBuffer)
            pkHolder->m_pkIndexBuffer->Release();
        pkHolder->m_pkIndexBuffer = pkBuffer;
    }
    pkHolder->m_uiIndexBufferSize = uiSize;
    // This buffer belongs to the holder alone, so its indices begin at 0.
    pkHolder->m_uiFirstIndex = 0;
}

// Lets a vertex shader in the draw's state lay out the vertices and falls back to the standard
// layout if there is none or it returns no range. The result may be pkGiven itself or another
// range, which TakeRange then sorts out.
NiDX8BufferRange* NiDX8Renderer::PackDrawVertices(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                                  bool bChanged, Holder* pkHolder, NiDX8BufferRange* pkGiven)
{
    const NiDX8RendererSpecificData* pkSpecific = NiDX8RendererSpecificData::Find(m_pkDrawState);
    // Vertex shaders of other classes fail the cast and take the standard path below.
    NiDX8VertexShader* pkShader =
        pkSpecific ? dynamic_cast<NiDX8VertexShader*>(pkSpecific->GetVertexShader()) : nullptr;
    if (pkShader)
    {
        if (NiDX8BufferRange* pkRange = pkShader->PackShaderStreams(
                pkData, pkSkin, nullptr, pkSpecific->GetConverterArgument(), pkHolder, pkGiven, 0, nullptr))
            return pkRange;
    }
    return m_spVertexManager->PackGeometry(pkData, pkSkin, bChanged, pkHolder, pkGiven, nullptr);
}

// Brings the holder's vertices and indices up to date and returns true when they can be drawn. On
// failure the range the holder already had is not released here.
bool NiDX8Renderer::PackGeometryBuffers(NiGeometryData* pkData, NiSkinInstance* pkSkin, Holder* pkHolder)
{
    if (!pkHolder || !pkData)
        return false;
    // A finished holder is taken as it is, without looking at the data's change marks.
    if (pkHolder->m_pkRange && (pkHolder->m_uiStatus & Holder::PACKED))
        return true;
    const unsigned short* pusIndices = CurrentIndexList(pkData, pkHolder);
    // The counts are renewed even when no vertices are written, as the active triangle count may
    // differ from the last draw. The order matters: IndexCount derives its result from the
    // primitive count set just before.
    pkHolder->m_pusIndexList = pusIndices;
    pkHolder->m_uiPrimitiveCount = TriangleCount(pkData, pkHolder);
    pkHolder->m_uiIndexCount = IndexCount(pkHolder);
    const bool bChanged = (pkData->GetChangeFlags() & 0xFFFF) != 0;

    NiDX8BufferRange* pkRange = nullptr;
    if (pkHolder->m_pkRange)
    {
        // Skinned vertices are packed at every draw even without change marks, because the bones
        // can move while the data itself stays the same.
        if (!bChanged && !pkSkin)
            return true;
        pkRange = PackDrawVertices(pkData, pkSkin, bChanged, pkHolder, pkHolder->m_pkRange);
        if (!pkRange)
            return false;
        TakeRange(pkHolder, pkRange);
        // Moving bones alter positions but not connectivity, so the indices are written again only
        // if the data changed or no index buffer exists yet.
        if (bChanged || !pkHolder->m_pkIndexBuffer)
            PackIndices(pusIndices, pkHolder->m_uiIndexCount, pkHolder);
    }
    else
    {
        // A first pack starts clean: the old status and index buffer do not describe the vertices
        // about to be written.
        pkHolder->m_uiStatus = 0;
        if (pkHolder->m_pkIndexBuffer)
            pkHolder->m_pkIndexBuffer->Release();
        pkHolder->m_pkIndexBuffer = nullptr;
        // Passing true for bChanged has the vertices treated as changed, whatever the data's marks
        // say, since there is no earlier range to keep.
        pkRange = PackDrawVertices(pkData, pkSkin, true, pkHolder, nullptr);
        if (!pkRange)
            return false;
        TakeRange(pkHolder, pkRange);
        PackIndices(pusIndices, pkHolder->m_uiIndexCount, pkHolder);
    }
    // In a dynamic group the marks stay set, so the next draw finds them and packs again.
    if (!IsDynamic(pkHolder))
        pkData->SetChangeFlags(0);
    return true;
}

// The counterpart of PackGeometryBuffers for one partition. It leaves the data's change marks
// alone, because all partitions read the same marks; DrawSkinned clears them after the last pass.
bool NiDX8Renderer::PackPartitionBuffers(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                         NiSkinPartition::Partition* pkPartition, Holder* pkHolder)
{
    if (!pkHolder || !pkData || !pkPartition)
        return false;
    if (pkHolder->m_pkRange && (pkHolder->m_uiStatus & Holder::PACKED))
        return true;
    pkHolder->m_uiPrimitiveCount = pkPartition->m_usTriangles;
    pkHolder->m_uiIndexCount = IndexCount(pkHolder);
    const unsigned short* pusIndices =
        pkPartition->m_kTriList.empty() ? nullptr : pkPartition->m_kTriList.data();
    // A list shorter than the count would be read past its end, so it is treated as no list at all
    // and PackIndices then leaves the index buffer untouched.
    if (pkPartition->m_kTriList.size() < pkHolder->m_uiIndexCount)
        pusIndices = nullptr;
    // Moving bones are no reason to pack here, unlike in PackGeometryBuffers: they reach the
    // device as matrices and the stored vertices stay valid.
    const bool bChanged = pkSkin && (pkData->GetChangeFlags() & 0xFFFF) != 0;
    if (pkHolder->m_pkRange && !bChanged)
        return true;
    NiDX8BufferRange* pkRange = m_spVertexManager->PackSkinPartition(pkData, pkSkin, pkPartition, pkHolder,
                                                                     pkHolder->m_pkRange, nullptr);
    if (!pkRange)
        return false;
    TakeRange(pkHolder, pkRange);
    PackIndices(pusIndices, pkHolder->m_uiIndexCount, pkHolder);
    return true;
}

// Fills the holder for a polygon drawn without indices. The holder is not marked PACKED, so the
// polygon's own change mark decides whether it is written again.
bool NiDX8Renderer::PackScreenPolygonBuffers(NiScreenPolygon* pkPolygon, Holder* pkHolder)
{
    pkHolder->m_uiVertexCount = pkPolygon->GetVertexCount();
    pkHolder->m_uiIndexCount = 0;
    // A fan of n vertices makes n - 2 triangles, so a quad makes 2. The test keeps the unsigned
    // subtraction from wrapping for 0 or 1 vertices.
    pkHolder->m_uiPrimitiveCount = pkPolygon->GetVertexCount() >= 2 ? pkPolygon->GetVertexCount() - 2u : 0u;
    if (pkHolder->m_pkRange && pkPolygon->GetChanged() == 0)
        return true;
    const bool bNew = pkHolder->m_pkRange == nullptr;
    NiDX8BufferRange* pkRange = m_spVertexManager->PackScreenPolygon(pkPolygon, m_fNearDepth, m_fDepthRange,
                                                                     pkHolder, pkHolder->m_pkRange, nullptr);
    if (!pkRange)
        return false;
    TakeRange(pkHolder, pkRange);
    // DrawObject gets no geometry data for a polygon, so this status is how DescribeVertices
    // learns of its one texture set, or of none.
    if (bNew)
        pkHolder->m_uiStatus = pkPolygon->GetTextures() ? 1u << Holder::TEXTURE_SETS_SHIFT : 0u;
    if (!IsDynamic(pkHolder))
        pkPolygon->SetChanged(0);
    return true;
}

// Turns each rectangle into four vertices and two triangles: 3 rectangles give 12 vertices, 18
// indices and 6 triangles.
bool NiDX8Renderer::PackScreenTextureBuffers(NiScreenTexture* pkScreenTexture, Holder* pkHolder)
{
    const unsigned int uiRects = pkScreenTexture->GetNumScreenRects();
    pkHolder->m_uiVertexCount = 4 * uiRects;
    pkHolder->m_uiIndexCount = 6 * uiRects;
    pkHolder->m_uiPrimitiveCount = 2 * uiRects;
    pkHolder->m_uiPrimitiveType = PT_TRIANGLELIST;
    if (pkHolder->m_pkRange && pkScreenTexture->GetChangeFlags() == 0)
        return true;
    // Indices have 16 bits, so the four vertices per rectangle allow at most 65535 / 4 = 16383
    // rectangles, which use 65532 vertices.
    if (uiRects == 0 || uiRects > 0xFFFF / 4)
        return false;

    // The quads are worked out against the size of the current render target, so a target must be
    // set when this runs.
    const float fWidth = static_cast<float>(m_pkCurrentTarget->m_uiWidth);
    const float fHeight = static_cast<float>(m_pkCurrentTarget->m_uiHeight);
    // Eight floats per rectangle: four corners with two coordinates each, for the positions and
    // the texture coordinates alike.
    std::vector<float> kPositions(8 * uiRects);
    std::vector<float> kTextures(8 * uiRects);
    std::vector<NiColorA> kColors(4 * uiRects);
    std::vector<unsigned short> kIndices(6 * uiRects);
    NiD3DCommon::ScreenTextureQuads(*pkScreenTexture, fWidth, fHeight, kPositions.data(), kTextures.data(),
                                    kColors.data(), kIndices.data());
    const bool bNew = pkHolder->m_pkRange == nullptr;
    NiDX8BufferRange* pkRange =
        m_spVertexManager->PackScreenTexture(pkHolder, 4 * uiRects, kPositions.data(), kColors.data(),
                                             kTextures.data(), pkHolder->m_pkRange, nullptr);
    if (!pkRange)
        return false;
    TakeRange(pkHolder, pkRange);
    PackIndices(kIndices.data(), 6 * uiRects, pkHolder);
    if (bNew)
        pkHolder->m_uiStatus = 1u << Holder::TEXTURE_SETS_SHIFT;
    if (!IsDynamic(pkHolder))
        pkScreenTexture->SetChangeFlags(0);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Draw operations

bool NiDX8Renderer::DrawTriShape(NiTriShapeData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                 const NiBound& kWorldBound)
{
    // Nothing may be drawn outside a scene. False means the draw was never tried; once past this
    // test the result is true, even if packing fails further down.
    if (!m_bInScene || !pkData || pkData->GetActiveVertexCount() == 0)
        return false;
    PrepareGeometry(pkData, pkSkin);
    // With hardware skinning the holders come from the partitions; otherwise the data's own holder
    // is used and the skin, if any, is applied while packing.
    if (UsesHardwareSkinning(pkSkin))
        DrawSkinned(pkData, pkSkin, kWorldBound);
    else
        DrawObject(pkData, pkSkin, kWorld, kWorldBound, HolderOf(pkData->GetRendererData()), true);
    return true;
}

// Follows the same path as DrawTriShape. The strips make their difference later, in
// CurrentIndexList and in the strip loop of SubmitPrimitives.
bool NiDX8Renderer::DrawTriStrips(NiTriStripsData* pkData, NiSkinInstance* pkSkin, const NiTransform& kWorld,
                                  const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData || pkData->GetActiveVertexCount() == 0)
        return false;
    PrepareGeometry(pkData, pkSkin);
    if (UsesHardwareSkinning(pkSkin))
        DrawSkinned(pkData, pkSkin, kWorldBound);
    else
        DrawObject(pkData, pkSkin, kWorld, kWorldBound, HolderOf(pkData->GetRendererData()), true);
    return true;
}

bool NiDX8Renderer::DrawTriangles(NiTrianglesData* pkData, const NiTransform& kWorld,
                                  const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData || pkData->GetActiveVertexCount() == 0)
        return false;
    PrepareGeometry(pkData, nullptr);
    // Without a skin the vertices are packed again only when the data's change marks ask for it.
    DrawObject(pkData, nullptr, kWorld, kWorldBound, HolderOf(pkData->GetRendererData()), true);
    return true;
}

bool NiDX8Renderer::DrawTriStrip(NiTriStripData* pkData, const NiTransform& kWorld,
                                 const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData || pkData->GetActiveVertexCount() == 0)
        return false;
    PrepareGeometry(pkData, nullptr);
    DrawObject(pkData, nullptr, kWorld, kWorldBound, HolderOf(pkData->GetRendererData()), true);
    return true;
}

// Created on first use and then shared by particles, lines and screen quads, whose vertices are
// written anew for each draw.
NiBufferGroup* NiDX8Renderer::DynamicGroup()
{
    if (!m_pkDynamicGroup)
        m_pkDynamicGroup = m_pkBufferGroups->CreateGroup(NiDX8BufferGroup::KIND_DYNAMIC, 0);
    return m_pkDynamicGroup;
}

// Builds one camera-facing quad per particle in the dynamic buffer and draws them all in one call.
// The holder lives on the stack and nothing is stored in the data, so every draw writes all
// vertices again.
bool NiDX8Renderer::DrawParticles(NiParticlesData* pkData, const NiTransform& kWorld,
                                  const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    unsigned int uiCount = pkData->GetActiveVertexCount();
    if (uiCount > pkData->GetVertexCount())
        uiCount = pkData->GetVertexCount();
    // Four vertices per particle have to stay within 16-bit indices, so more than 16383 particles
    // are refused as a whole and not cut down.
    if (uiCount == 0 || !pkData->GetVertices() || uiCount > 0xFFFF / 4)
        return false;

    Holder kHolder;
    kHolder.m_pkGroup = static_cast<NiDX8BufferGroup*>(DynamicGroup());
    const NiPoint3* pkNormals = pkData->GetNormals();
    kHolder.m_uiFVF = pkNormals ? 0x152u : 0x142u;
    // 12 bytes of position, 12 of normal if there is one, 4 of colour and 8 of texture
    // coordinates: 36 or 24. The stride must agree with the copies in the loop below.
    kHolder.m_uiStride = pkNormals ? 36u : 24u;
    kHolder.m_uiVertexCount = 4 * uiCount;
    kHolder.m_uiPrimitiveType = PT_TRIANGLELIST;
    kHolder.m_uiPrimitiveCount = 2 * uiCount;
    kHolder.m_uiStripCount = 1;
    // PACKED and the other bits are set before a vertex is written, because DrawObject gets null
    // data and describes the vertices from this status alone.
    kHolder.m_uiStatus =
        Holder::PACKED | (pkNormals ? Holder::HAS_NORMALS : 0u) | 1u << Holder::TEXTURE_SETS_SHIFT;

    // The quads face the camera: its axes in the particles' model space.
    SetWorldTransform(kWorld);
    // A scale of zero would divide by zero, so it is replaced by 1.
    const float fScale = kWorld.m_fScale != 0.0f ? kWorld.m_fScale : 1.0f;
    // The world matrix multiplies by the scale again, so it is divided out here and the object's
    // scale leaves the particle size alone. Radius 3 at scale 2 gives 1.5 in model space and 3 in
    // the world.
    const float fK = pkData->GetRadius() / fScale;
    // The two diagonals of the quad. Adding and subtracting them reaches all four corners: minus
    // the sum is left and down, plus the difference is right and down. With fSize 1.5 and axes of
    // length 1 the quad measures 3 by 3.
    const NiPoint3 kSum = m_kModelCameraRight + m_kModelCameraUp;
    const NiPoint3 kDifference = m_kModelCameraRight - m_kModelCameraUp;

    NiDX8BufferRange* pkRange = kHolder.m_pkGroup->AllocateRange(&kHolder);
    if (!pkRange)
        return false;
    unsigned char* pucOut = static_cast<unsigned char*>(m_spVertexManager->LockRange(
        pkRange->m_pkBuffer, pkRange->m_uiOffset, pkRange->m_uiSize, pkRange->m_uiLockFlags));
    if (!pucOut)
        return false;
    const NiPoint3* pkPositions = pkData->GetVertices();
    const NiColorA* pkColors = pkData->GetColors();
    const float* pfSizes = pkData->GetSizes();
    // The colour follows the normal if there is one, otherwise it follows the position directly.
    const unsigned int uiColorOffset = pkNormals ? 24u : 12u;
    static const float s_afUV[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        // The data's radius is a common factor and the size array, where present, scales it per
        // particle.
        const float fSize = (pfSizes ? pfSizes[i] : 1.0f) * fK;
        const NiPoint3& kP = pkPositions[i];
        // Wound as the Direct3D 7 renderer's quads, so the default culling keeps their front.
        const NiPoint3 akCorner[4] = {kP - kSum * fSize, kP + kDifference * fSize, kP + kSum * fSize,
                                      kP - kDifference * fSize};
        // Without colours each particle is opaque white.
        const unsigned int uiColor =
            pkColors ? NiDX8VertexBufferManager::PackColor(pkColors[i]) : 0xFFFFFFFFu;
        for (unsigned int j = 0; j < 4; ++j)
        {
            unsigned char* pucVertex = pucOut + (4 * i + j) * kHolder.m_uiStride;
            const float afPosition[3] = {akCorner[j].x, akCorner[j].y, akCorner[j].z};
            std::memcpy(pucVertex, afPosition, 12);
            if (pkNormals)
            {
                const float afNormal[3] = {pkNormals[i].x, pkNormals[i].y, pkNormals[i].z};
                std::memcpy(pucVertex + 12, afNormal, 12);
            }
            std::memcpy(pucVertex + uiColorOffset, &uiColor, 4);
            std::memcpy(pucVertex + uiColorOffset + 4, s_afUV[j], 8);
        }
    }
    // The buffer must be unlocked before the device may draw from it.
    if (!m_spVertexManager->UnlockRange(pkRange->m_pkBuffer))
        return false;
    kHolder.m_pkRange = pkRange;
    // The index manager supplies the indices that split each group of four vertices into two
    // triangles.
    kHolder.m_pkIndexBuffer =
        m_spIndexManager->ResizeTempPointConnectivity(uiCount, false, USAGE_WRITEONLY, POOL_MANAGED);
    if (!kHolder.m_pkIndexBuffer)
        return false;
    // The buffer comes from the index manager, so the holder takes a reference of its own.
    kHolder.m_pkIndexBuffer->AddRef();
    DrawObject(nullptr, nullptr, kWorld, kWorldBound, &kHolder, false);
    // Detached before the holder goes out of scope, since the range belongs to the dynamic group.
    kHolder.m_pkRange = nullptr;
    return true;
}

// Writes the vertices into the dynamic buffer as DrawParticles does, but one for one, and leaves
// it to the index buffer to say which of them are joined.
bool NiDX8Renderer::DrawLines(NiLinesData* pkData, const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (!m_bInScene || !pkData)
        return false;
    unsigned int uiVertices = pkData->GetActiveVertexCount();
    if (uiVertices > pkData->GetVertexCount())
        uiVertices = pkData->GetVertexCount();
    if (uiVertices == 0 || !pkData->GetVertices())
        return false;

    Holder kHolder;
    kHolder.m_pkGroup = static_cast<NiDX8BufferGroup*>(DynamicGroup());
    const NiColorA* pkColors = pkData->GetColors();
    const NiPoint2* pkTextures = pkData->GetTextures();
    // Direct3D reads the colour before the texture coordinates, whatever order they are named in.
    kHolder.m_uiFVF = FVF_XYZ | (pkColors ? FVF_DIFFUSE : 0u) | (pkTextures ? FVF_TEX1 : 0u);
    // Position takes 12 bytes, colour 4 and texture coordinates 8, so a vertex with both extras is
    // 24 bytes long. This has to match the format above and the offsets in the loop.
    kHolder.m_uiStride = 12 + (pkColors ? 4u : 0u) + (pkTextures ? 8u : 0u);
    kHolder.m_uiVertexCount = uiVertices;
    kHolder.m_uiPrimitiveType = PT_LINELIST;
    kHolder.m_uiStripCount = 1;
    kHolder.m_uiStatus = Holder::PACKED | (pkTextures ? 1u << Holder::TEXTURE_SETS_SHIFT : 0u);

    // The indices come first, so data whose flags join no vertices returns before a vertex range
    // is taken.
    unsigned int uiIndices = 0;
    NiDX8IndexBuffer* pkIndices = m_spIndexManager->ResizeTempLineConnectivity(
        uiVertices, pkData->GetFlags(), uiIndices, USAGE_WRITEONLY, POOL_MANAGED);
    if (!pkIndices || uiIndices == 0)
        return false;
    // Each line uses two indices, so 8 indices make 4 lines.
    kHolder.m_uiPrimitiveCount = uiIndices / 2;
    kHolder.m_uiIndexCount = uiIndices;

    NiDX8BufferRange* pkRange = kHolder.m_pkGroup->AllocateRange(&kHolder);
    if (!pkRange)
        return false;
    unsigned char* pucOut = static_cast<unsigned char*>(m_spVertexManager->LockRange(
        pkRange->m_pkBuffer, pkRange->m_uiOffset, pkRange->m_uiSize, pkRange->m_uiLockFlags));
    if (!pucOut)
        return false;
    const NiPoint3* pkPositions = pkData->GetVertices();
    for (unsigned int i = 0; i < uiVertices; ++i)
    {
        unsigned char* pucVertex = pucOut + i * kHolder.m_uiStride;
        const float afPosition[3] = {pkPositions[i].x, pkPositions[i].y, pkPositions[i].z};
        std::memcpy(pucVertex, afPosition, 12);
        // The offset moves on only past the parts that are present, which keeps the vertex in step
        // with the stride.
        unsigned int uiOffset = 12;
        if (pkColors)
        {
            const unsigned int uiColor = NiDX8VertexBufferManager::PackColor(pkColors[i]);
            std::memcpy(pucVertex + uiOffset, &uiColor, 4);
            uiOffset += 4;
        }
        if (pkTextures)
        {
            const float afUV[2] = {pkTextures[i].x, pkTextures[i].y};
            std::memcpy(pucVertex + uiOffset, afUV, 8);
        }
    }
    if (!m_spVertexManager->UnlockRange(pkRange->m_pkBuffer))
        return false;
    kHolder.m_pkRange = pkRange;
    kHolder.m_pkIndexBuffer = pkIndices;
    pkIndices->AddRef();
    DrawObject(nullptr, nullptr, kWorld, kWorldBound, &kHolder, false);
    kHolder.m_pkRange = nullptr;
    return true;
}

void NiDX8Renderer::DrawScreenPolygon(NiScreenPolygon* pkPolygon)
{
    // Fewer than three vertices enclose no area.
    if (!m_bInScene || !pkPolygon || pkPolygon->GetVertexCount() < 3 || !pkPolygon->GetVertices())
        return;
    // A packed quad that changed again (a marker following its footballer, the pointer) is
    // written into the dynamic buffer: rewriting its own buffer in place would wait until the
    // device has drawn everything queued before it, the whole scene.
    const Holder* pkPacked = HolderOf(pkPolygon->GetRendererData());
    // Only a quad that already has a range takes this way. The first time it is drawn it still
    // gets a buffer of its own below, which then serves for as long as it does not change.
    if (pkPolygon->GetVertexCount() == 4 && pkPolygon->GetChanged() != 0 && pkPacked && pkPacked->m_pkRange)
    {
        DrawScreenQuads(&pkPolygon, 1);
        return;
    }
    m_kCurrentBound = NiBound();
    m_pkBufferGroups->PrepareScreenPolygon(m_pkPrivateGroup, pkPolygon, 0);
    Holder* pkHolder = HolderOf(pkPolygon->GetRendererData());
    if (!pkHolder || !PackScreenPolygonBuffers(pkPolygon, pkHolder))
        return;
    // Screen polygons do not go through the camera: the view becomes the identity and the
    // projection the screen-space matrix. Both camera matrices must be put back afterwards, or the
    // next object would be drawn in screen space.
    m_pkDevice->SetTransform(TS_VIEW, m_afIdentity);
    m_pkDevice->SetTransform(TS_PROJECTION, m_afScreenSpace);
    DrawObject(nullptr, nullptr, NiTransform(), NiBound(), pkHolder, false);
    m_pkDevice->SetTransform(TS_VIEW, m_afView);
    m_pkDevice->SetTransform(TS_PROJECTION, m_afProjection);
}

void NiDX8Renderer::DrawScreenPolygons(NiScreenPolygon* const* ppkPolygons, unsigned int uiCount)
{
    // A menu's glyphs, bar segments and frame pieces are many small quads of a few looks:
    // one call per run of alike neighbours in place of one per quad.
    const unsigned int uiMostQuads = 0xFFFF / 4;
    // Only neighbours are joined, so the drawing order is kept. Looks A A B A give three draws, of
    // 2, 1 and 1 quads. A null entry ends a run and is itself skipped.
    unsigned int i = 0;
    while (i < uiCount)
    {
        NiScreenPolygon* pkFirst = ppkPolygons[i];
        unsigned int uiEnd = i + 1;
        if (pkFirst && pkFirst->GetVertexCount() == 4)
            while (uiEnd < uiCount && uiEnd - i < uiMostQuads && ppkPolygons[uiEnd] &&
                   pkFirst->DrawsLike(*ppkPolygons[uiEnd]))
                ++uiEnd;
        // A polygon left on its own goes through its Draw method and may keep its own buffer,
        // where a run is written into the dynamic one.
        if (uiEnd - i > 1)
            DrawScreenQuads(ppkPolygons + i, uiEnd - i);
        else if (pkFirst)
            pkFirst->Draw(this);
        i = uiEnd;
    }
}

// Draws a run of quads with one call, under the look of the first. There must be at least one
// polygon, none may be null, and the count must fit 16-bit indices, which DrawScreenPolygons
// ensures by ending runs at 16383.
void NiDX8Renderer::DrawScreenQuads(NiScreenPolygon* const* ppkPolygons, unsigned int uiCount)
{
    if (!m_bInScene)
        return;
    Holder kHolder;
    kHolder.m_pkGroup = static_cast<NiDX8BufferGroup*>(DynamicGroup());
    kHolder.m_pkRange =
        m_spVertexManager->PackScreenPolygons(ppkPolygons, uiCount, m_fNearDepth, m_fDepthRange, &kHolder);
    if (!kHolder.m_pkRange)
        return;
    kHolder.m_uiPrimitiveType = PT_TRIANGLELIST;
    // Two triangles per quad, so a run of 10 quads draws 20.
    kHolder.m_uiPrimitiveCount = 2 * uiCount;
    kHolder.m_uiStripCount = 1;
    kHolder.m_uiStatus = Holder::PACKED | (ppkPolygons[0]->GetTextures() ? 1u << Holder::TEXTURE_SETS_SHIFT : 0u);
    // A quad's two triangles are the ones its fan makes.
    kHolder.m_pkIndexBuffer =
        m_spIndexManager->ResizeTempPointConnectivity(uiCount, false, USAGE_WRITEONLY, POOL_MANAGED);
    if (!kHolder.m_pkIndexBuffer)
    {
        // The range belongs to the dynamic group, so the holder lets go of it on this early return
        // just as it does at the end.
        kHolder.m_pkRange = nullptr;
        return;
    }
    kHolder.m_pkIndexBuffer->AddRef();
    // The first polygon's properties serve the whole run, and screen quads take no lights or other
    // effects. Both settings remain in force after the method returns.
    SetCurrentPropertyState(ppkPolygons[0]->GetPropertyState());
    SetCurrentEffectState(nullptr);
    m_kCurrentBound = NiBound();
    m_pkDevice->SetTransform(TS_VIEW, m_afIdentity);
    m_pkDevice->SetTransform(TS_PROJECTION, m_afScreenSpace);
    DrawObject(nullptr, nullptr, NiTransform(), NiBound(), &kHolder, false);
    m_pkDevice->SetTransform(TS_VIEW, m_afView);
    m_pkDevice->SetTransform(TS_PROJECTION, m_afProjection);
    kHolder.m_pkRange = nullptr;
}

// Draws the rectangles with a property state and a single-texture pipeline kept for this purpose,
// both made on first use.
void NiDX8Renderer::DrawScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (!m_bInScene || !pkScreenTexture || pkScreenTexture->GetNumScreenRects() == 0)
        return;
    if (!m_spScreenTextureState)
    {
        m_spScreenTextureState = NiD3DCommon::MakeScreenTextureState();
        m_spScreenTexturePipeline = new NiDX8SingleTexturePipeline(m_spPipelineManager);
    }
    // The shared state takes on this texture's property before the draw, as the pipeline and the
    // render states are set from it.
    if (pkScreenTexture->GetTexturingProperty())
        m_spScreenTextureState->SetProperty(pkScreenTexture->GetTexturingProperty());
    m_pkBufferGroups->PrepareScreenTexture(m_pkPrivateGroup, pkScreenTexture, 0);
    Holder* pkHolder = HolderOf(pkScreenTexture->GetRendererData());
    if (!pkHolder || !PackScreenTextureBuffers(pkScreenTexture, pkHolder))
        return;

    // The caller's property state is set aside and put back after the draw, so the objects that
    // follow do not inherit the screen texture's.
    NiPropertyState* pkPrevious = GetCurrentPropertyState();
    SetCurrentPropertyState(m_spScreenTextureState);
    m_pkDrawPipeline = m_spScreenTexturePipeline;
    DrawObject(nullptr, nullptr, NiTransform(), NiBound(), pkHolder, false);
    // Has to be cleared again, because BeginDraw would otherwise use this pipeline for each later
    // draw.
    m_pkDrawPipeline = nullptr;
    SetCurrentPropertyState(pkPrevious);
}

// ---------------------------------------------------------------------------------------------
// Purges

void NiDX8Renderer::PurgeGeometryData(NiGeometryData* pkData)
{
    // Data that was never prepared has no renderer data and needs no release. The groups are
    // tested too, so a purge without them does nothing.
    if (pkData && pkData->GetRendererData() && m_pkBufferGroups)
        m_pkBufferGroups->ReleaseGeometry(pkData, nullptr);
}

void NiDX8Renderer::PurgeScreenTextureData(NiScreenTexture* pkScreenTexture)
{
    if (pkScreenTexture && pkScreenTexture->GetRendererData() && m_pkBufferGroups)
        m_pkBufferGroups->ReleaseScreenTexture(pkScreenTexture);
}

void NiDX8Renderer::PurgeScreenPolygonData(NiScreenPolygon* pkPolygon)
{
    if (pkPolygon && pkPolygon->GetRendererData() && m_pkBufferGroups)
        m_pkBufferGroups->ReleaseScreenPolygon(pkPolygon);
}

// Releases each partition's buffers through the group that holds them. Nothing is done if the
// first partition has no renderer data, since its group is the one looked at in the end.
void NiDX8Renderer::PurgeSkinPartitionData(NiSkinPartition* pkPartitions)
{
    if (!pkPartitions || pkPartitions->GetPartitionCount() == 0 ||
        !pkPartitions->GetPartitions()[0].m_pvRendererData)
        return;
    // The group is noted before the loop, because afterwards the first partition's holder can no
    // longer be relied on to lead to it.
    NiDX8BufferGroup* pkFirstGroup = HolderOf(pkPartitions->GetPartitions()[0].m_pvRendererData)->m_pkGroup;
    for (unsigned int i = 0; i < pkPartitions->GetPartitionCount(); ++i)
    {
        NiSkinPartition::Partition& kPartition = pkPartitions->GetPartitions()[i];
        if (kPartition.m_pvRendererData)
            HolderOf(kPartition.m_pvRendererData)->m_pkGroup->ReleasePartitionData(&kPartition);
    }
    // Once no user is left in that group, its buffers are purged as well; while others still use
    // it, it stays.
    if (pkFirstGroup->GetUserCount() == 0)
        pkFirstGroup->Purge();
}
