// NiDX7VertexBufferCache: the vertex buffers the Direct3D 7 renderer draws from: per vertex
// format a pair of dynamic buffers handed out in turn (each only grows), the geometry buffers
// written from geometry data, and the scratch index lists for lines and particle quads.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

#include <map>
#include <vector>

class NiDX7Device;
class NiDX7Direct3D;
class NiDX7VertexBuffer;
class NiGeometryData;
class NiScreenTexture;
class NiSkinInstance;
class NiColorA;
class NiPoint2;
class NiPoint3;

class NiDX7VertexBufferCache : public NiRefObject
{
public:
    // bSystemMemory: vertices processed in software.
    NiDX7VertexBufferCache(NiDX7Direct3D* pkDirect3D, NiDX7Device* pkDevice, bool bSystemMemory);
    ~NiDX7VertexBufferCache() override;

    // The next buffer of the pair for the format, grown to the count; none when it cannot be made.
    NiDX7VertexBuffer* GetDynamicBuffer(unsigned int uiFVF, unsigned int uiCount);
    // Index scratch of at least the count.
    std::uint16_t* GetLineIndexBuffer(unsigned int uiCount);
    // (0, 1, 2, 0, 2, 3) for each quad, offset by 4 per quad.
    const std::uint16_t* GetQuadIndices(unsigned int uiQuads);
    // The data's buffer: the existing one kept when its format and count still fit, else a new
    // one written whole. A skin deforms positions and normals into it, and colours and texture
    // sets are written only with bRewriteAll; without a skin everything is written. None for
    // data without vertices or when a buffer cannot be made or locked.
    NiDX7VertexBuffer* BuildGeometryBuffer(NiGeometryData* pkData, NiDX7VertexBuffer* pkExisting,
                                           const NiSkinInstance* pkSkin, bool bRewriteAll);
    // A dynamic buffer of screen-polygon vertices: (x, y, z) with x and y from the bottom left
    // in 0 .. 1 and z a depth fraction become (x w, y w, w), w = near + z range.
    NiDX7VertexBuffer* BuildScreenPolygonBuffer(unsigned int uiCount, const NiPoint3* pkPositions,
                                                const NiPoint2* pkTextures, const NiColorA* pkColors, float fNear,
                                                float fRange);
    // A dynamic buffer of pre-transformed corners, four per rectangle, and the rectangles'
    // triangles in kIndices.
    NiDX7VertexBuffer* BuildScreenTextureBuffer(const NiScreenTexture& kScreen, unsigned int uiTargetWidth,
                                                unsigned int uiTargetHeight, std::vector<std::uint16_t>& kIndices);
    void ReleaseDynamicBuffers();

    // The format of geometry data: position, normal and colour when present, then min(sets, 8)
    // texture sets, at least one.
    static unsigned int GeometryFormat(const NiGeometryData* pkData, unsigned int& uiSets);
    static unsigned int Stride(unsigned int uiFVF);
    // Locks a dynamic buffer of the format for writing the count (discarding its contents).
    void* LockDynamic(unsigned int uiFVF, unsigned int uiCount, NiDX7VertexBuffer*& pkBuffer);
    unsigned int GetBufferCaps() const { return m_uiCaps; }

private:
    struct Pair
    {
        NiDX7VertexBuffer* m_apkBuffers[2] = {nullptr, nullptr};
        NiDD7::VertexBufferDesc m_akDescs[2] = {};
        unsigned int m_uiNext = 0;
    };

    NiDX7Direct3D* m_pkDirect3D;
    NiDX7Device* m_pkDevice;
    unsigned int m_uiCaps;
    std::map<unsigned int, Pair> m_kDynamic;
    std::vector<std::uint16_t> m_kLineIndices;
    std::vector<std::uint16_t> m_kQuadIndices;
};

typedef NiPointer<NiDX7VertexBufferCache> NiDX7VertexBufferCachePtr;
