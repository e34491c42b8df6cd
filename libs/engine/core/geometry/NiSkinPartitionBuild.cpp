// Splitting a skinned mesh into partitions: influences per vertex, the bones per triangle
// and per vertex limited, triangle bone sets merged into palettes, and each partition built
// from the triangles its palette covers.
#include "libs/engine/core/containers/NiTMap.h"
#include "libs/engine/core/geometry/NiSkinData.h"
#include "libs/engine/core/geometry/NiSkinPartition.h"
#include "libs/engine/core/geometry/NiTriBasedGeomData.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// One bone's pull on one vertex. The vertex the pair belongs to is given by the position of its
// list in m_kInfluences, not stored here.
struct Influence
{
    unsigned int m_uiBone;
    float m_fWeight;
};
typedef std::vector<Influence> InfluenceList;
// Contains, SharedCount and std::set_union walk these lists in step, so a set that is out of order
// or holds a bone twice would give wrong answers without failing.
typedef std::vector<unsigned int> BoneSet; // ascending, distinct

// Scales the weights of one vertex to add up to 1: 0.5 and 0.3, left after a 0.2 was dropped,
// become 0.625 and 0.375. The negated test also turns away a NaN sum, which a plain "<= 0" would
// let through.
void Normalize(InfluenceList& kList)
{
    float fSum = 0.0f;
    for (const Influence& kInfluence : kList)
        fSum += kInfluence.m_fWeight;
    // Weights that add up to nothing cannot be scaled to 1; they stay as they are.
    if (!(fSum > 0.0f))
        return;
    const float fScale = 1.0f / fSum;
    for (Influence& kInfluence : kList)
        kInfluence.m_fWeight *= fScale;
}

// Removes in constant time by moving the last set into the gap, so the order of the sets changes
// and slot k holds a set not yet looked at. Loops that call this must not advance k afterwards.
// The test avoids moving the last set onto itself.
void RemoveSetAt(std::vector<BoneSet>& kSets, size_t k)
{
    if (k + 1 != kSets.size())
        kSets[k] = std::move(kSets.back());
    kSets.pop_back();
}

bool Contains(const BoneSet& kOuter, const BoneSet& kInner)
{
    return std::includes(kOuter.begin(), kOuter.end(), kInner.begin(), kInner.end());
}

// Counts common bones in one pass over both sorted sets, advancing whichever side is smaller.
// {1,3,5} and {3,5,9} share 2, so MergeSets finds a union of 3 + 3 - 2 = 4 without building it.
unsigned int SharedCount(const BoneSet& kA, const BoneSet& kB)
{
    unsigned int uiShared = 0;
    for (size_t i = 0, j = 0; i < kA.size() && j < kB.size();)
    {
        if (kA[i] < kB[j])
            ++i;
        else if (kB[j] < kA[i])
            ++j;
        else
        {
            ++uiShared;
            ++i;
            ++j;
        }
    }
    return uiShared;
}

// The work of one partitioning.
class Partitioner
{
public:
    // Keeps references to the mesh and skin, so both must outlive the object. The limits arrive
    // from MakePartitions as bytes and therefore never exceed 255, which is what lets
    // BuildPartition store palette slots in a single byte.
    Partitioner(const NiTriBasedGeomData& kTriData, const NiSkinData& kSkin, unsigned int uiBonesPerPartition,
                unsigned int uiBonesPerVertex)
        : m_kTriData(kTriData)
        , m_kSkin(kSkin)
        , m_uiBonesPerPartition(uiBonesPerPartition)
        , m_uiBonesPerVertex(uiBonesPerVertex)
        , m_usVertices(kTriData.GetVertexCount())
        , m_usTriangles(kTriData.GetTriangleCount())
    {
    }

    // The steps depend on their order: the triangle limit needs influences and corners, and the
    // bone sets must be taken after both limits, when the influences no longer change. A mesh
    // without triangles succeeds with no partitions.
    bool Run(std::vector<NiSkinPartition::Partition>& kPartitions)
    {
        // Bone indices end up as unsigned short in the palette, so 0x10000 bones, with highest
        // index 65535, is the most that fits. The short-circuit chain also fixes the order in
        // which the three preparing steps run.
        if (!m_uiBonesPerPartition || !m_uiBonesPerVertex || m_kSkin.GetBoneCount() > 0x10000 ||
            !GatherInfluences() || !ReadTriangles() || !LimitBonesPerTriangle())
            return false;
        LimitBonesPerVertex();
        BuildTriangleSets();
        MergeSets();
        std::vector<std::vector<unsigned short>> kTriangles(m_kSets.size());
        // Each triangle goes to the first palette that covers it, even if several do, so none is
        // drawn twice. Merging only ever replaces a set by one that contains it, so the set taken
        // here again still has a palette.
        for (unsigned int t = 0; t < m_usTriangles; ++t)
        {
            const BoneSet kNeeded = TriangleSet(t);
            size_t k = 0;
            while (k < m_kSets.size() && !Contains(m_kSets[k], kNeeded))
                ++k;
            if (k == m_kSets.size())
                return false;
            kTriangles[k].push_back(static_cast<unsigned short>(t));
        }
        kPartitions.resize(m_kSets.size());
        for (size_t k = 0; k < m_kSets.size(); ++k)
            BuildPartition(m_kSets[k], kTriangles[k], kPartitions[k]);
        return true;
    }

private:
    // Step 1: every bone's weights appended to its vertices' lists, in bone order.
    bool GatherInfluences()
    {
        // A vertex that no bone names keeps an empty list. It adds nothing to its triangles' bone
        // sets and later gets zero weights.
        m_kInfluences.assign(m_usVertices, InfluenceList());
        const NiSkinData::BoneData* pkBones = m_kSkin.GetBoneData();
        for (unsigned int b = 0; b < m_kSkin.GetBoneCount(); ++b)
        {
            const NiSkinData::BoneData& kBone = pkBones[b];
            if (!kBone.m_pkBoneVertData)
                continue;
            for (unsigned short w = 0; w < kBone.m_usVerts; ++w)
            {
                const NiSkinData::VertexWeight& kWeight = kBone.m_pkBoneVertData[w];
                // A weight for a vertex the mesh doesn't have means skin and mesh don't belong
                // together, so the whole partitioning fails instead of dropping the weight.
                if (kWeight.m_usVert >= m_usVertices)
                    return false;
                m_kInfluences[kWeight.m_usVert].push_back({b, kWeight.m_fWeight});
            }
        }
        for (InfluenceList& kList : m_kInfluences)
            Normalize(kList);
        return true;
    }

    bool ReadTriangles()
    {
        // Corners are copied out and range-checked once here; the later steps index m_kInfluences
        // and m_kGroupOf with them unchecked.
        m_kCorners.resize(3u * m_usTriangles);
        for (unsigned int t = 0; t < m_usTriangles; ++t)
        {
            unsigned short* pusCorner = &m_kCorners[3u * t];
            m_kTriData.GetTriangleIndices(static_cast<unsigned short>(t), pusCorner[0], pusCorner[1],
                                          pusCorner[2]);
            for (int c = 0; c < 3; ++c)
                if (pusCorner[c] >= m_usVertices)
                    return false;
        }
        return true;
    }

    // Groups of vertices at bit-identical positions: m_kOrder lists the vertices group after
    // group, m_kGroupOf gives each vertex's group and m_kGroupStart each group's first entry.
    void GroupByPosition()
    {
        unsigned short* pusOrder = nullptr;
        unsigned short* pusRank = nullptr;
        m_kTriData.SortVertices(NiGeometryData::SORT_POSITIONS, pusOrder, pusRank);
        // The two arrays SortVertices hands back are owned from here on and freed on return; only
        // the order is used, the rank is not.
        std::unique_ptr<unsigned short[]> spOrder(pusOrder), spRank(pusRank);
        const NiPoint3* pkPositions = m_kTriData.GetVertices();
        m_kOrder.assign(pusOrder, pusOrder + m_usVertices);
        m_kGroupOf.resize(m_usVertices);
        m_kGroupStart.clear();
        for (unsigned int k = 0; k < m_usVertices; ++k)
        {
            const unsigned short v = pusOrder[k];
            // Only neighbours in the sorted order are compared, which relies on the sort placing
            // equal positions side by side. Without positions each vertex forms its own group. The
            // comparison is of bytes, so 0.0 and -0.0 count as different.
            const bool bNewGroup =
                k == 0 || !pkPositions ||
                memcmp(&pkPositions[v], &pkPositions[pusOrder[k - 1]], sizeof(NiPoint3)) != 0;
            if (bNewGroup)
                m_kGroupStart.push_back(k);
            m_kGroupOf[v] = static_cast<unsigned int>(m_kGroupStart.size() - 1);
        }
        // A closing entry, so that group g always spans m_kGroupStart[g] up to m_kGroupStart[g +
        // 1], the last one included. For order 4, 1, 7 with 1 and 7 at one position the array is
        // 0, 1, 3.
        m_kGroupStart.push_back(m_usVertices);
    }

    // For each bone on the corners, the largest weight it has on any of them.
    void BuildBoneMap(NiTMap<unsigned int, float>& kMap, const unsigned short* pusCorner) const
    {
        kMap.RemoveAll();
        for (int c = 0; c < 3; ++c)
        {
            for (const Influence& kInfluence : m_kInfluences[pusCorner[c]])
            {
                float fWeight = 0.0f;
                // Taking the maximum rates a bone by its strongest hold on the triangle, so a bone
                // that matters to just one corner isn't taken for a weak one because the other two
                // barely use it.
                if (!kMap.GetAt(kInfluence.m_uiBone, fWeight) || kInfluence.m_fWeight > fWeight)
                    kMap.SetAt(kInfluence.m_uiBone, kInfluence.m_fWeight);
            }
        }
    }

    // Step 2: a triangle touched by too many bones loses its weakest, also on the vertices
    // that share a corner's position. Fails when a vertex loses its last influence.
    bool LimitBonesPerTriangle()
    {
        GroupByPosition();
        NiTMap<unsigned int, float> kMap(37);
        // One pass over the triangles is enough: removals only take bones away, so a triangle
        // already within the limit stays within it when a later one changes a vertex they share.
        for (unsigned int t = 0; t < m_usTriangles; ++t)
        {
            const unsigned short* pusCorner = &m_kCorners[3u * t];
            BuildBoneMap(kMap, pusCorner);
            // With a limit of 4 and 6 bones on the corners, two rounds run, each dropping the bone
            // whose largest corner weight is smallest. On equal weights the bone the map yields
            // first goes.
            while (kMap.GetCount() > m_uiBonesPerPartition)
            {
                unsigned int uiWeakest = 0;
                float fWeakest = 0.0f;
                bool bFirst = true;
                for (NiTMapIterator pos = kMap.GetFirstPos(); pos;)
                {
                    unsigned int uiBone;
                    float fWeight;
                    kMap.GetNext(pos, uiBone, fWeight);
                    if (bFirst || fWeight < fWeakest)
                    {
                        uiWeakest = uiBone;
                        fWeakest = fWeight;
                        bFirst = false;
                    }
                }
                for (int c = 0; c < 3; ++c)
                {
                    // The bone leaves each vertex at the corner's position, not just the corner.
                    // Vertices doubled along a texture or normal seam would otherwise follow
                    // different bones and the seam would open when the skin moves.
                    const unsigned int uiGroup = m_kGroupOf[pusCorner[c]];
                    for (unsigned int k = m_kGroupStart[uiGroup]; k < m_kGroupStart[uiGroup + 1]; ++k)
                        if (!RemoveInfluence(m_kInfluences[m_kOrder[k]], uiWeakest))
                            return false;
                }
                // The map is built anew because normalising has raised the weights of the
                // remaining bones, which can change which one is weakest.
                BuildBoneMap(kMap, pusCorner);
            }
        }
        return true;
    }

    // Removes the bone from the list (the last entry takes its place) and normalises what is
    // left; false when nothing is left.
    static bool RemoveInfluence(InfluenceList& kList, unsigned int uiBone)
    {
        for (size_t i = 0; i < kList.size(); ++i)
        {
            if (kList[i].m_uiBone != uiBone)
                continue;
            // When the entry is itself the last one this copies it onto itself, which does no
            // harm.
            kList[i] = kList.back();
            kList.pop_back();
            if (kList.empty())
                return false;
            Normalize(kList);
            return true;
        }
        // A vertex that never had the bone counts as success. This is normal: group members may
        // have other bones, and two corners in one group visit the same vertices twice.
        return true;
    }

    // Step 3: the strongest influences of each vertex, as many as a vertex may have.
    void LimitBonesPerVertex()
    {
        for (InfluenceList& kList : m_kInfluences)
        {
            if (kList.size() <= m_uiBonesPerVertex)
                continue;
            // The stable sort keeps equally strong influences in their present order, so which of
            // them survives the cut doesn't depend on the sort's implementation. Lists already
            // short enough are left unsorted.
            std::stable_sort(kList.begin(), kList.end(),
                             [](const Influence& a, const Influence& b)
                             { return a.m_fWeight > b.m_fWeight; });
            kList.resize(m_uiBonesPerVertex);
            Normalize(kList);
        }
    }

    // Collects the bones of the three corners from the current influences, so the result is only
    // final once LimitBonesPerVertex has run. Sorting and removing duplicates gives the form
    // BoneSet requires.
    BoneSet TriangleSet(unsigned int t) const
    {
        BoneSet kSet;
        for (int c = 0; c < 3; ++c)
            for (const Influence& kInfluence : m_kInfluences[m_kCorners[3u * t + c]])
                kSet.push_back(kInfluence.m_uiBone);
        std::sort(kSet.begin(), kSet.end());
        kSet.erase(std::unique(kSet.begin(), kSet.end()), kSet.end());
        return kSet;
    }

    // Step 4: the triangles' bone sets, none contained in another.
    void BuildTriangleSets()
    {
        m_kSets.clear();
        for (unsigned int t = 0; t < m_usTriangles; ++t)
        {
            // A set already covered by a kept one is skipped, and a new set first pushes out those
            // it covers. {1,2} followed by {1,2,3} leaves only {1,2,3}, which keeps the pair
            // search in MergeSets small.
            BoneSet kSet = TriangleSet(t);
            if (std::any_of(m_kSets.begin(), m_kSets.end(),
                            [&](const BoneSet& kKept) { return Contains(kKept, kSet); }))
                continue;
            for (size_t k = 0; k < m_kSets.size();)
            {
                if (Contains(kSet, m_kSets[k]))
                    RemoveSetAt(m_kSets, k);
                else
                    ++k;
            }
            m_kSets.push_back(std::move(kSet));
        }
    }

    // Step 5: the pair that shares most bones and still fits a partition merges, first pair
    // winning ties, until no pair fits.
    void MergeSets()
    {
        for (;;)
        {
            // Starting at -1 lets a pair with no common bone merge as well, as long as its union
            // fits; starting at 0 would leave such small sets in partitions of their own.
            long lBest = -1;
            size_t uiA = 0, uiB = 0;
            for (size_t i = 0; i < m_kSets.size(); ++i)
            {
                for (size_t j = i + 1; j < m_kSets.size(); ++j)
                {
                    const unsigned int uiShared = SharedCount(m_kSets[i], m_kSets[j]);
                    const size_t uiUnion = m_kSets[i].size() + m_kSets[j].size() - uiShared;
                    if (uiUnion <= m_uiBonesPerPartition && long(uiShared) > lBest)
                    {
                        lBest = long(uiShared);
                        uiA = i;
                        uiB = j;
                    }
                }
            }
            if (lBest < 0)
                return;
            BoneSet kUnion;
            std::set_union(m_kSets[uiA].begin(), m_kSets[uiA].end(), m_kSets[uiB].begin(), m_kSets[uiB].end(),
                           std::back_inserter(kUnion));
            m_kSets[uiA] = std::move(kUnion);
            // uiB is greater than uiA, so moving the last set into uiB's place can't disturb the
            // union at uiA.
            RemoveSetAt(m_kSets, uiB);
            size_t uiAt = uiA;
            // The union may now cover other sets too, for example {1,2} and {2,3} merged to
            // {1,2,3} cover {1,3}; these go as well. uiAt follows the union if a removal moves it.
            for (size_t k = 0; k < m_kSets.size();)
            {
                if (k == uiAt || !Contains(m_kSets[uiAt], m_kSets[k]))
                {
                    ++k;
                    continue;
                }
                if (uiAt + 1 == m_kSets.size())
                    uiAt = k; // the union is the last set and moves into the freed place
                RemoveSetAt(m_kSets, k);
            }
        }
    }

    // Step 7: palette, vertices numbered by first use, local triangles and weights.
    void BuildPartition(const BoneSet& kSet, const std::vector<unsigned short>& kTriangles,
                        NiSkinPartition::Partition& kPart) const
    {
        // The palette has at least as many entries as a vertex has weights. Entries past the set
        // name bone 0 as padding, and no nonzero weight refers to them.
        const unsigned int uiBones = std::max(static_cast<unsigned int>(kSet.size()), m_uiBonesPerVertex);
        kPart.m_kBones.assign(uiBones, 0);
        for (size_t b = 0; b < kSet.size(); ++b)
            kPart.m_kBones[b] = static_cast<unsigned short>(kSet[b]);

        // Maps mesh vertices to partition vertices, -1 meaning not met yet. Triangles 7,3,9 and
        // 9,3,5 give the vertex map 7,3,9,5 and the local list 0,1,2,2,1,3.
        std::vector<int> kLocal(m_usVertices, -1);
        for (unsigned short t : kTriangles)
        {
            for (int c = 0; c < 3; ++c)
            {
                const unsigned short v = m_kCorners[3u * t + c];
                if (kLocal[v] < 0)
                {
                    kLocal[v] = static_cast<int>(kPart.m_kVertexMap.size());
                    kPart.m_kVertexMap.push_back(v);
                }
                kPart.m_kTriList.push_back(static_cast<unsigned short>(kLocal[v]));
            }
        }

        // With equal limits the weights are stored by palette position and need no indices.
        // uiBones then equals the per-vertex limit, because no set is larger than the partition
        // limit.
        const bool bBoneIndices = m_uiBonesPerVertex != m_uiBonesPerPartition;
        const unsigned int uiPerVertex = bBoneIndices ? m_uiBonesPerVertex : uiBones;
        for (unsigned short v : kPart.m_kVertexMap)
        {
            const InfluenceList& kList = m_kInfluences[v];
            for (unsigned int k = 0; k < uiPerVertex; ++k)
            {
                float fWeight = 0.0f;
                unsigned char ucSlot = 0;
                if (bBoneIndices && k < kList.size())
                {
                    fWeight = kList[k].m_fWeight;
                    // The search always finds the bone, since this vertex belongs to a triangle
                    // whose whole bone set lies in kSet. For kSet {2,5,9} bone 5 gets slot 1.
                    // Missing influences are filled up with weight 0 and slot 0.
                    ucSlot = static_cast<unsigned char>(
                        std::lower_bound(kSet.begin(), kSet.end(), kList[k].m_uiBone) - kSet.begin());
                }
                else if (!bBoneIndices && k < kSet.size())
                {
                    for (const Influence& kInfluence : kList)
                        if (kInfluence.m_uiBone == kSet[k])
                            fWeight = kInfluence.m_fWeight;
                }
                kPart.m_kWeights.push_back(fWeight);
                if (bBoneIndices)
                    kPart.m_kBoneIndices.push_back(ucSlot);
            }
        }
        kPart.m_usVertices = static_cast<unsigned short>(kPart.m_kVertexMap.size());
        kPart.m_usTriangles = static_cast<unsigned short>(kTriangles.size());
        kPart.m_usBones = static_cast<unsigned short>(uiBones);
        kPart.m_usStrips = 0;
        kPart.m_usBonesPerVertex = static_cast<unsigned short>(uiPerVertex);
    }

    const NiTriBasedGeomData& m_kTriData;
    const NiSkinData& m_kSkin;
    const unsigned int m_uiBonesPerPartition;
    const unsigned int m_uiBonesPerVertex;
    const unsigned short m_usVertices;
    const unsigned short m_usTriangles;
    // One list per mesh vertex, narrowed in place by steps 2 and 3 and only read after that.
    std::vector<InfluenceList> m_kInfluences;
    std::vector<unsigned short> m_kCorners;
    std::vector<unsigned short> m_kOrder;
    std::vector<unsigned int> m_kGroupOf;
    std::vector<unsigned int> m_kGroupStart;
    // First the distinct triangle sets, then the merged palettes; one partition is made from each.
    std::vector<BoneSet> m_kSets;
};

} // namespace

// Run fills m_kPartitions only after its last check, and its building step appends to the arrays
// of each partition, so the old ones are cleared first to start from empty records.
bool NiSkinPartition::MakePartitions(const NiTriBasedGeomData* pkTriData, const NiSkinData* pkSkinData,
                                     unsigned char ucBonesPerPartition, unsigned char ucBonesPerVertex)
{
    m_kPartitions.clear();
    if (!pkTriData || !pkSkinData)
        return false;
    Partitioner kPartitioner(*pkTriData, *pkSkinData, ucBonesPerPartition, ucBonesPerVertex);
    if (kPartitioner.Run(m_kPartitions))
        return true;
    m_kPartitions.clear();
    return false;
}
