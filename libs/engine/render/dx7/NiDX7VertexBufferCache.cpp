/*
 * Builds and fills the vertex buffers for geometry, screen polygons and screen textures, and
 * supplies 16-bit index arrays for lines and quads. Geometry buffers are handed to the caller with
 * a reference, while the screen buffers come from a pair per vertex format that the cache owns and
 * uses in turn. The fill loops write position, normal, colour and texture sets in the order of the
 * format flags, so they must agree with the size Stride computes. A null buffer tells the caller
 * that there is nothing to draw or that a Direct3D call failed.
 */
#include "libs/engine/render/dx7/NiDX7VertexBufferCache.h"

#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/render/common/NiD3DColor.h"
#include "libs/engine/render/common/NiD3DScreenTexture.h"
#include "libs/engine/render/dx7/NiDX7Device.h"

#include <cstring>

using namespace NiDD7;

// The system memory choice is fixed here and applies to every buffer the cache creates. The cache
// holds a reference on both objects until it is destroyed.
NiDX7VertexBufferCache::NiDX7VertexBufferCache(NiDX7Direct3D* pkDirect3D, NiDX7Device* pkDevice, bool bSystemMemory)
    : m_pkDirect3D(pkDirect3D)
    , m_pkDevice(pkDevice)
    , m_uiCaps(VBCAPS_WRITEONLY | (bSystemMemory ? VBCAPS_SYSTEMMEMORY : 0u))
{
    m_pkDirect3D->AddRef();
    m_pkDevice->AddRef();
}

NiDX7VertexBufferCache::~NiDX7VertexBufferCache()
{
    // The buffers go first, while the Direct3D object that created them is still held.
    ReleaseDynamicBuffers();
    m_pkDevice->Release();
    m_pkDirect3D->Release();
}

// Counts two floats for each texture set. A position with normal, colour and two sets takes 12 +
// 12 + 4 + 16 = 44 bytes; a pre-transformed one with colour and one set takes 16 + 4 + 8 = 28.
unsigned int NiDX7VertexBufferCache::Stride(unsigned int uiFVF)
{
    unsigned int uiStride = (uiFVF & FVF_XYZRHW) ? 16 : 12;
    if (uiFVF & FVF_NORMAL)
        uiStride += 12;
    if (uiFVF & FVF_DIFFUSE)
        uiStride += 4;
    return uiStride + 8 * ((uiFVF >> FVF_TEXCOUNT_SHIFT) & 0xF);
}

// uiSets is the number of sets to write, at most 8, and can differ from the number in the format:
// data without sets gives 0 here but 1 there.
unsigned int NiDX7VertexBufferCache::GeometryFormat(const NiGeometryData* pkData, unsigned int& uiSets)
{
    uiSets = pkData->GetTextureSets() < 8 ? pkData->GetTextureSets() : 8u;
    unsigned int uiFVF = FVF_XYZ;
    if (pkData->GetNormals())
        uiFVF |= FVF_NORMAL;
    if (pkData->GetColors())
        uiFVF |= FVF_DIFFUSE;
    // A format without texture sets still carries one, left unwritten.
    return uiFVF | (uiSets ? uiSets : 1u) << FVF_TEXCOUNT_SHIFT;
}

// The buffer stays the cache's, so the caller must not release it. Buffers only grow: one made for
// 100 vertices serves a request for 60 and is replaced for 150.
NiDX7VertexBuffer* NiDX7VertexBufferCache::GetDynamicBuffer(unsigned int uiFVF, unsigned int uiCount)
{
    Pair& kPair = m_kDynamic[uiFVF];
    const unsigned int uiIndex = kPair.m_uiNext;
    VertexBufferDesc& kDesc = kPair.m_akDescs[uiIndex];
    if (kPair.m_apkBuffers[uiIndex] && kDesc.dwNumVertices < uiCount)
    {
        kPair.m_apkBuffers[uiIndex]->Release();
        kPair.m_apkBuffers[uiIndex] = nullptr;
    }
    // The count records the buffer's capacity, so it changes only when a new buffer is about to be
    // made. Storing a smaller request would make the next larger one replace a buffer that is big
    // enough.
    if (!kPair.m_apkBuffers[uiIndex])
        kDesc.dwNumVertices = uiCount;
    kDesc.dwSize = sizeof(VertexBufferDesc);
    kDesc.dwCaps = m_uiCaps;
    kDesc.dwFVF = uiFVF;
    if (!kPair.m_apkBuffers[uiIndex] &&
        (Failed(m_pkDirect3D->CreateVertexBuffer(kDesc, 0, kPair.m_apkBuffers[uiIndex])) ||
         !kPair.m_apkBuffers[uiIndex]))
    {
        // The slot goes back to empty and m_uiNext does not move, so the next request tries the
        // same slot again.
        kPair.m_apkBuffers[uiIndex] = nullptr;
        kDesc.dwNumVertices = 0;
        return nullptr;
    }
    // Switches between 0 and 1, so two requests in a row for one format get different buffers and
    // the earlier contents outlast the next fill.
    kPair.m_uiNext = 1 - uiIndex;
    return kPair.m_apkBuffers[uiIndex];
}

// Buffer pointers handed out earlier must not be used after this. Later requests create their
// buffers afresh.
void NiDX7VertexBufferCache::ReleaseDynamicBuffers()
{
    for (auto& kEntry : m_kDynamic)
    {
        for (NiDX7VertexBuffer*& pkBuffer : kEntry.second.m_apkBuffers)
        {
            if (pkBuffer)
                pkBuffer->Release();
            pkBuffer = nullptr;
        }
    }
    m_kDynamic.clear();
}

// Never shrinks, and may still hold indices of an earlier use, so the caller writes all it needs.
// Growing can move the array, which makes earlier pointers stale.
std::uint16_t* NiDX7VertexBufferCache::GetLineIndexBuffer(unsigned int uiCount)
{
    if (m_kLineIndices.size() < uiCount)
        m_kLineIndices.resize(uiCount);
    return m_kLineIndices.data();
}

// Adds only the quads not yet present. Each is two triangles sharing a diagonal; quad 1 gives 4,
// 5, 6, 4, 6, 7. 16-bit indices reach 16384 quads at most. A later call that grows the array can
// make the returned pointer stale.
const std::uint16_t* NiDX7VertexBufferCache::GetQuadIndices(unsigned int uiQuads)
{
    const std::size_t uiHave = m_kQuadIndices.size() / 6;
    for (std::size_t i = uiHave; i < uiQuads; ++i)
    {
        const std::uint16_t usBase = static_cast<std::uint16_t>(4 * i);
        const std::uint16_t ausQuad[6] = {usBase, static_cast<std::uint16_t>(usBase + 1),
                                          static_cast<std::uint16_t>(usBase + 2), usBase,
                                          static_cast<std::uint16_t>(usBase + 2),
                                          static_cast<std::uint16_t>(usBase + 3)};
        m_kQuadIndices.insert(m_kQuadIndices.end(), ausQuad, ausQuad + 6);
    }
    return m_kQuadIndices.data();
}

// The caller owns one reference on the result. When pkExisting is reused it gains a reference, and
// when it does not fit it is left untouched, so the caller's own reference on it remains in both
// cases.
NiDX7VertexBuffer* NiDX7VertexBufferCache::BuildGeometryBuffer(NiGeometryData* pkData, NiDX7VertexBuffer* pkExisting,
                                                               const NiSkinInstance* pkSkin, bool bRewriteAll)
{
    const unsigned int uiCount = pkData->GetVertexCount();
    if (uiCount == 0)
        return nullptr;
    unsigned int uiSets = 0;
    const unsigned int uiFVF = GeometryFormat(pkData, uiSets);
    const unsigned int uiStride = Stride(uiFVF);

    NiDX7VertexBuffer* pkBuffer = nullptr;
    if (pkExisting)
    {
        VertexBufferDesc kDesc = {};
        // Both must match exactly: another format moves the fields, and another count changes the
        // size.
        if (!Failed(pkExisting->GetVertexBufferDesc(kDesc)) && kDesc.dwFVF == uiFVF && kDesc.dwNumVertices == uiCount)
        {
            pkBuffer = pkExisting;
            pkBuffer->AddRef();
        }
    }
    if (!pkBuffer)
    {
        const VertexBufferDesc kDesc = {sizeof(VertexBufferDesc), m_uiCaps, uiFVF, uiCount};
        if (Failed(m_pkDirect3D->CreateVertexBuffer(kDesc, 0, pkBuffer)) || !pkBuffer)
            return nullptr;
        // A new buffer has no colours or texture sets yet, so even a skinned shape needs the full
        // fill this time.
        bRewriteAll = true;
    }

    if (!pkSkin)
        bRewriteAll = true;
    void* pvData = nullptr;
    unsigned int uiSize = 0;
    // Discarding is allowed only when everything is rewritten. A skinned update writes just
    // positions and normals and relies on the colours and texture sets already there.
    const unsigned int uiLock = LOCK_WAIT | LOCK_WRITEONLY | (bRewriteAll ? LOCK_DISCARDCONTENTS : 0u);
    if (Failed(pkBuffer->Lock(uiLock, pvData, uiSize)) || !pvData || uiSize < uiCount * uiStride)
    {
        if (pvData)
            pkBuffer->Unlock();
        // Gives back only the reference taken in this call; a reused buffer lives on through the
        // caller's.
        pkBuffer->Release();
        return nullptr;
    }
    unsigned char* pucVertex = static_cast<unsigned char*>(pvData);
    const NiPoint3* pkPositions = pkData->GetVertices();
    const NiPoint3* pkNormals = pkData->GetNormals();
    const NiColorA* pkColors = pkData->GetColors();
    if (pkSkin)
    {
        // Normals follow the 12-byte position. The skin writes straight into the locked buffer,
        // stepping by the full stride to leave the other fields alone.
        NiPoint3* pkOutNormals = pkNormals ? reinterpret_cast<NiPoint3*>(pucVertex + 12) : nullptr;
        pkSkin->DeformVertices(pkPositions, pkNormals, static_cast<unsigned short>(uiCount),
                               reinterpret_cast<NiPoint3*>(pucVertex), pkOutNormals, uiStride);
    }
    // Skipped entirely for a skinned update that keeps its colours and texture sets.
    for (unsigned int i = 0; bRewriteAll && i < uiCount; ++i, pucVertex += uiStride)
    {
        unsigned int uiOffset = 0;
        if (!pkSkin)
            std::memcpy(pucVertex, &pkPositions[i], 12);
        // The offset advances even when the skin has written the field, so later fields land in
        // place: with normals, the colour is at 24 and the first texture set at 28.
        uiOffset += 12;
        if (pkNormals)
        {
            if (!pkSkin)
                std::memcpy(pucVertex + uiOffset, &pkNormals[i], 12);
            uiOffset += 12;
        }
        if (pkColors)
        {
            const std::uint32_t uiColor = NiD3DCommon::PackColor(pkColors[i]);
            std::memcpy(pucVertex + uiOffset, &uiColor, 4);
            uiOffset += 4;
        }
        for (unsigned int uiSet = 0; uiSet < uiSets; ++uiSet, uiOffset += 8)
            std::memcpy(pucVertex + uiOffset, &pkData->GetTextureSet(static_cast<unsigned short>(uiSet))[i], 8);
    }
    if (Failed(pkBuffer->Unlock()))
    {
        pkBuffer->Release();
        return nullptr;
    }
    return pkBuffer;
}

// Go by the returned pointer, since pkBuffer can be set even on failure. On success the buffer is
// locked and the caller must unlock it; old contents are discarded, so every vertex has to be
// written.
void* NiDX7VertexBufferCache::LockDynamic(unsigned int uiFVF, unsigned int uiCount, NiDX7VertexBuffer*& pkBuffer)
{
    pkBuffer = GetDynamicBuffer(uiFVF, uiCount);
    void* pvData = nullptr;
    unsigned int uiSize = 0;
    if (!pkBuffer || Failed(pkBuffer->Lock(LOCK_WAIT | LOCK_WRITEONLY | LOCK_DISCARDCONTENTS, pvData, uiSize)) ||
        !pvData)
        return nullptr;
    if (uiSize < uiCount * Stride(uiFVF))
    {
        pkBuffer->Unlock();
        return nullptr;
    }
    return pvData;
}

// Colours and texture coordinates are optional, and each adds its field only when given. The
// result belongs to the dynamic pair, so the caller must not release it.
NiDX7VertexBuffer* NiDX7VertexBufferCache::BuildScreenPolygonBuffer(unsigned int uiCount, const NiPoint3* pkPositions,
                                                                    const NiPoint2* pkTextures,
                                                                    const NiColorA* pkColors, float fNear, float fRange)
{
    const unsigned int uiFVF = FVF_XYZ | (pkColors ? FVF_DIFFUSE : 0u) | (pkTextures ? FVF_TEX1 : 0u);
    const unsigned int uiStride = Stride(uiFVF);
    NiDX7VertexBuffer* pkBuffer = nullptr;
    unsigned char* pucVertex = static_cast<unsigned char*>(LockDynamic(uiFVF, uiCount, pkBuffer));
    if (!pucVertex)
        return nullptr;
    for (unsigned int i = 0; i < uiCount; ++i, pucVertex += uiStride)
    {
        // Turns z into a depth from fNear at 0 to fNear + fRange at 1, then scales x and y by it,
        // so that a division by depth gives them back. With near 1, range 99 and z 0.5 the depth
        // is 50.5; an x of 0.2 is stored as 10.1.
        const float fW = fNear + pkPositions[i].z * fRange;
        const float afPosition[3] = {pkPositions[i].x * fW, pkPositions[i].y * fW, fW};
        std::memcpy(pucVertex, afPosition, 12);
        unsigned int uiOffset = 12;
        if (pkColors)
        {
            const std::uint32_t uiColor = NiD3DCommon::PackColor(pkColors[i]);
            std::memcpy(pucVertex + uiOffset, &uiColor, 4);
            uiOffset += 4;
        }
        if (pkTextures)
            std::memcpy(pucVertex + uiOffset, &pkTextures[i], 8);
    }
    return Failed(pkBuffer->Unlock()) ? nullptr : pkBuffer;
}

// The vertices go into a cache-owned buffer and the indices into the caller's vector, six for each
// rectangle. The vector is already resized and filled if the lock then fails, so check the
// returned buffer first.
NiDX7VertexBuffer* NiDX7VertexBufferCache::BuildScreenTextureBuffer(const NiScreenTexture& kScreen,
                                                                    unsigned int uiTargetWidth,
                                                                    unsigned int uiTargetHeight,
                                                                    std::vector<std::uint16_t>& kIndices)
{
    const unsigned int uiRects = kScreen.GetNumScreenRects();
    // Four vertices per rectangle must stay within 16-bit indices: the limit is 16383 rectangles,
    // or 65532 vertices.
    if (uiRects == 0 || uiRects > 0xFFFF / 4)
        return nullptr;
    std::vector<float> kPositions(8 * uiRects);
    std::vector<float> kTextures(8 * uiRects);
    std::vector<NiColorA> kColors(4 * uiRects);
    kIndices.resize(6 * uiRects);
    NiD3DCommon::ScreenTextureQuads(kScreen, static_cast<float>(uiTargetWidth), static_cast<float>(uiTargetHeight),
                                    kPositions.data(), kTextures.data(), kColors.data(), kIndices.data());
    const unsigned int uiFVF = FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1;
    NiDX7VertexBuffer* pkBuffer = nullptr;
    unsigned char* pucVertex = static_cast<unsigned char*>(LockDynamic(uiFVF, 4 * uiRects, pkBuffer));
    if (!pucVertex)
        return nullptr;
    // The step of 28 bytes is the stride of this format, 16 + 4 + 8, and must change with uiFVF.
    for (unsigned int i = 0; i < 4 * uiRects; ++i, pucVertex += 28)
    {
        // The format is pre-transformed, so no matrix is applied; depth 0 and rhw 1 keep the quads
        // flat, without perspective.
        const float afPosition[4] = {kPositions[2 * i], kPositions[2 * i + 1], 0.0f, 1.0f};
        std::memcpy(pucVertex, afPosition, 16);
        const std::uint32_t uiColor = NiD3DCommon::PackColor(kColors[i]);
        std::memcpy(pucVertex + 16, &uiColor, 4);
        std::memcpy(pucVertex + 20, &kTextures[2 * i], 8);
    }
    return Failed(pkBuffer->Unlock()) ? nullptr : pkBuffer;
}
