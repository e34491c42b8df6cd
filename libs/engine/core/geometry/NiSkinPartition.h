// NiSkinPartition: a skinned triangle mesh split into partitions that hardware skinning can
// draw, each with its own small palette of bones, after the bones per triangle and per vertex
// have been limited. The renderer makes it the first time it draws a skin that has none and
// keeps it in the skin data; scene files may also carry it.
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <vector>

class NiSkinData;
class NiTriBasedGeomData;

class NiSkinPartition : public NiObject
{
    NiDeclareTypeRecord

        public : NiSkinPartition();

    // One partition: a palette of bones and the vertices and triangles drawn with it.
    class Partition
    {
    public:
        virtual ~Partition() = default;

        // Bone indices into the skin data's bone records, m_usBones entries.
        std::vector<unsigned short> m_kBones;
        // m_usVertices x m_usBonesPerVertex weights, vertex after vertex.
        std::vector<float> m_kWeights;
        // The index in the whole mesh of each partition vertex.
        std::vector<unsigned short> m_kVertexMap;
        // Per weight the slot in m_kBones it refers to; empty when every vertex carries a
        // weight for every bone of the partition.
        std::vector<unsigned char> m_kBoneIndices;
        // Partition-local vertex indices, three per triangle, or the strips one after
        // another when m_usStrips is not 0.
        std::vector<unsigned short> m_kTriList;
        std::vector<unsigned short> m_kStripLengths;
        unsigned short m_usVertices = 0;
        unsigned short m_usTriangles = 0;
        unsigned short m_usBones = 0;
        unsigned short m_usStrips = 0;
        unsigned short m_usBonesPerVertex = 0;
        // The renderer's per-partition record; none when made.
        void* m_pvRendererData = nullptr;

        bool EqualTo(const Partition& kOther) const;
    };

    ~NiSkinPartition() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;

    // Splits the mesh: at most ucBonesPerPartition bones per partition (and so per triangle)
    // and ucBonesPerVertex per vertex. False, leaving no partitions, when the limits cannot be
    // met or the skin does not fit the mesh.
    bool MakePartitions(const NiTriBasedGeomData* pkTriData, const NiSkinData* pkSkinData,
                        unsigned char ucBonesPerPartition, unsigned char ucBonesPerVertex);

    unsigned int GetPartitionCount() const { return static_cast<unsigned int>(m_kPartitions.size()); }
    Partition* GetPartitions() { return m_kPartitions.data(); }
    const Partition* GetPartitions() const { return m_kPartitions.data(); }
    std::vector<Partition>& GetPartitionArray() { return m_kPartitions; }

    // Whether every partition bone names one of uiBones bone records and every partition
    // vertex one of usVertices mesh vertices.
    bool FitsBoneCount(unsigned int uiBones) const;
    bool FitsVertexCount(unsigned short usVertices) const;

private:
    std::vector<Partition> m_kPartitions;
};

typedef NiPointer<NiSkinPartition> NiSkinPartitionPtr;
