// NiDX8GeometryBufferData: the renderer's record on a drawable object (geometry data, skin
// partition, screen polygon or screen texture): how it is drawn (primitive type and counts,
// strips and index list, both borrowed from the object) and where its vertices and indices
// live (a vertex range of its buffer group and an index buffer). NiDX8BufferRange is one range
// of a vertex buffer handed out by a group.
#pragma once

class NiDX8BufferGroup;
class NiDX8IndexBuffer;
class NiDX8VertexBlock;
class NiDX8VertexBuffer;

struct NiDX8BufferRange
{
    unsigned int m_uiSlot = 0;               // its place in the owning block's range list
    NiDX8VertexBlock* m_pkBlock = nullptr;   // pooled groups only
    NiDX8VertexBuffer* m_pkBuffer = nullptr; // not counted: the group owns the buffer
    unsigned int m_uiOffset = 0;             // bytes
    unsigned int m_uiLockFlags = 0;
    unsigned int m_uiSize = 0; // bytes
};

struct NiDX8GeometryBufferData
{
    // Status word bits.
    enum : unsigned int
    {
        PACKED = 0x1,
        HAS_NORMALS = 0x800000,
        TEXTURE_SETS_SHIFT = 24
    };

    ~NiDX8GeometryBufferData();

    void SetTextureSets(unsigned int uiSets)
    {
        m_uiStatus = (m_uiStatus & 0x00FFFFFFu) | (uiSets & 0xFFu) << TEXTURE_SETS_SHIFT;
    }
    unsigned int GetStatusTextureSets() const { return m_uiStatus >> TEXTURE_SETS_SHIFT; }

    NiDX8BufferGroup* m_pkGroup = nullptr;
    unsigned int m_uiFVF = 0;
    unsigned int m_uiStride = 0;
    unsigned int m_uiVertexCount = 0;
    NiDX8BufferRange* m_pkRange = nullptr;
    NiDX8IndexBuffer* m_pkIndexBuffer = nullptr; // one reference
    unsigned int m_uiIndexBufferSize = 0;
    unsigned int m_uiFirstVertex = 0;
    unsigned int m_uiFirstIndex = 0;
    unsigned int m_uiIndexCount = 0;
    unsigned int m_uiPrimitiveType = 0;
    unsigned int m_uiPrimitiveCount = 0;
    unsigned int m_uiStripCount = 0;
    const unsigned short* m_pusStripLengths = nullptr;
    const unsigned short* m_pusIndexList = nullptr;
    unsigned int m_uiStatus = 0;
};
