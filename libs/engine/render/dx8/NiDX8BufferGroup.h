// NiDX8BufferGroup: decides where the vertices of the objects that name it live, and gives
// those objects their renderer data (NiDX8GeometryBufferData) with the primitive description
// of their kind. Three kinds: pooled (ranges of large shared managed buffers, one pool per
// vertex format), private (one managed buffer per object) and dynamic (one write-only ring
// buffer per vertex format, refilled every draw).
#pragma once

#include "libs/engine/core/geometry/NiSkinPartition.h"
#include "libs/engine/core/render/NiBufferGroupSetBase.h"
#include "libs/engine/render/dx8/NiDX8GeometryBufferData.h"

#include <map>
#include <memory>
#include <vector>

class NiDX8Device;
class NiGeometryData;
class NiScreenPolygon;
class NiScreenTexture;
class NiSkinInstance;

class NiDX8BufferGroup : public NiBufferGroup
{
public:
    enum
    {
        KIND_POOLED = 0,
        KIND_PRIVATE = 1,
        KIND_DYNAMIC = 2
    };

    NiDX8BufferGroup(NiDX8Device* pkDevice, unsigned int uiArg);
    ~NiDX8BufferGroup() override;

    // Drops the group's buffers once no user is left.
    virtual void Purge() = 0;
    // Each makes the object's renderer data unless it has some (false then).
    bool CreateScreenTextureData(NiScreenTexture* pkScreenTexture);
    bool CreateScreenPolygonData(NiScreenPolygon* pkPolygon);
    // With a partition the partition gets the data; else the geometry data.
    bool CreateGeometryData(NiGeometryData* pkData, NiSkinPartition::Partition* pkPartition);
    // Each releases the object's renderer data, when it has some.
    bool ReleaseScreenTextureData(NiScreenTexture* pkScreenTexture);
    bool ReleaseScreenPolygonData(NiScreenPolygon* pkPolygon);
    bool ReleasePartitionData(NiSkinPartition::Partition* pkPartition);
    bool ReleaseGeometryData(NiGeometryData* pkData);
    // A vertex range for the data's format, stride and vertex count; none on failure. The
    // data's first vertex is set from the range's offset.
    virtual NiDX8BufferRange* AllocateRange(NiDX8GeometryBufferData* pkData) = 0;
    virtual void FreeRange(NiDX8BufferRange* pkRange) = 0;
    virtual bool IsDynamic() const { return false; }

    unsigned int GetUserCount() const { return m_uiUsers; }
    NiDX8Device* GetDevice() const { return m_pkDevice; }

protected:
    enum OwnerKind
    {
        OWNER_GEOMETRY,
        OWNER_PARTITION,
        OWNER_SCREEN_POLYGON,
        OWNER_SCREEN_TEXTURE
    };
    NiDX8GeometryBufferData* NewData(OwnerKind eKind, void* pvOwner);
    void DeleteData(NiDX8GeometryBufferData* pkData);
    // Every object that still holds data of this group loses it (the kinds' destructors call
    // this while their ranges can still be freed).
    void DropAllData();

    std::map<NiDX8GeometryBufferData*, std::pair<OwnerKind, void*>> m_kOwners;

    unsigned int m_uiUsers;
    unsigned int m_uiArg;
    NiDX8Device* m_pkDevice;
};

// A managed vertex buffer of a pool whose ranges are handed out from the bottom up. Block
// descriptors and range records come from the process-wide free lists and go back to them.
class NiDX8VertexBlock
{
public:
    // A block over the buffer (its reference passes to the block), all of it free.
    static NiDX8VertexBlock* Take(unsigned int uiSlot, NiDX8VertexBuffer* pkBuffer, unsigned int uiSize);
    // Gives back the live ranges and the descriptor; the buffer is released.
    static void Give(NiDX8VertexBlock* pkBlock);

    NiDX8BufferRange* Allocate(unsigned int uiSize);
    // Removes the range (and gives its record back); true when the free space above the top
    // changed.
    bool Free(NiDX8BufferRange* pkRange);
    bool IsEmpty() const { return m_uiLive == 0; }

    unsigned int m_uiSlot = 0;
    NiDX8VertexBuffer* m_pkBuffer = nullptr;
    unsigned int m_uiSize = 0;
    unsigned int m_uiTop = 0;
    unsigned int m_uiFreeAbove = 0;
    unsigned int m_uiTotalFree = 0;
    unsigned int m_uiLive = 0;
    std::vector<NiDX8BufferRange*> m_kRanges;
};

// The blocks of one vertex format in a pooled group.
class NiDX8VertexPool
{
public:
    enum
    {
        MIN_BLOCK_SIZE = 65536,
        FREE_LIST_THRESHOLD = 128
    };

    NiDX8VertexPool(NiDX8Device* pkDevice, unsigned int uiFVF);
    ~NiDX8VertexPool();

    NiDX8BufferRange* Allocate(unsigned int uiSize);
    void Free(NiDX8BufferRange* pkRange);
    unsigned int GetBlockCount() const;
    const std::vector<NiDX8VertexBlock*>& GetBlocks() const { return m_kBlocks; }

private:
    void InsertFree(NiDX8VertexBlock* pkBlock);
    void RemoveFree(NiDX8VertexBlock* pkBlock);

    unsigned int m_uiFVF;
    NiDX8Device* m_pkDevice;
    std::vector<NiDX8VertexBlock*> m_kBlocks;   // slots reused
    std::vector<NiDX8VertexBlock*> m_kFreeList; // ascending free space above the top
};

class NiDX8PooledBufferGroup : public NiDX8BufferGroup
{
public:
    using NiDX8BufferGroup::NiDX8BufferGroup;
    ~NiDX8PooledBufferGroup() override;

    void Purge() override;
    NiDX8BufferRange* AllocateRange(NiDX8GeometryBufferData* pkData) override;
    void FreeRange(NiDX8BufferRange* pkRange) override;
    const NiDX8VertexPool* GetPool(unsigned int uiFVF) const;

private:
    std::map<unsigned int, std::unique_ptr<NiDX8VertexPool>> m_kPools;
};

class NiDX8PrivateBufferGroup : public NiDX8BufferGroup
{
public:
    using NiDX8BufferGroup::NiDX8BufferGroup;
    ~NiDX8PrivateBufferGroup() override;

    void Purge() override {}
    NiDX8BufferRange* AllocateRange(NiDX8GeometryBufferData* pkData) override;
    void FreeRange(NiDX8BufferRange* pkRange) override;
};

class NiDX8DynamicBufferGroup : public NiDX8BufferGroup
{
public:
    enum
    {
        START_RING_SIZE = 2048
    };

    using NiDX8BufferGroup::NiDX8BufferGroup;
    ~NiDX8DynamicBufferGroup() override;

    void Purge() override;
    NiDX8BufferRange* AllocateRange(NiDX8GeometryBufferData* pkData) override;
    void FreeRange(NiDX8BufferRange*) override {}
    bool IsDynamic() const override { return true; }
    // The ring's size in bytes; 0 without a ring for the format.
    unsigned int GetRingSize(unsigned int uiFVF) const;

private:
    struct Ring
    {
        unsigned int m_uiSize = START_RING_SIZE;
        NiDX8VertexBuffer* m_pkBuffer = nullptr;
        unsigned int m_uiUsed = 0;
    };
    std::map<unsigned int, Ring> m_kRings;
    NiDX8BufferRange m_kRange;
};
