// Skin partitioning: bones per triangle and per vertex limited, bone sets merged into
// palettes, and the weights and bone slots each partition carries.
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/geometry/NiSkinData.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"

#include <doctest/doctest.h>

#include <vector>

namespace
{

// Builds small meshes with hand-picked bone weights, runs MakePartitions on them under different
// limits and compares the palettes, vertex maps, weights and slots that come out. Mesh turns a
// flat list of influences into the per-bone lists the skin data takes, and the small helpers read
// one partition or one vertex back. The two numbers given to MakePartitions are the bones allowed
// per partition, then per vertex. Two cases run it repeatedly on one partition object, so a call
// has to replace the earlier result.
struct Influence
{
    unsigned short m_usVertex;
    unsigned int m_uiBone;
    float m_fWeight;
};

// A mesh over the positions and triangles with the influences gathered per bone.
struct Mesh
{
    NiPointer<NiTriShapeData> m_spData;
    NiPointer<NiSkinData> m_spSkin;

    // Sizes are narrowed to unsigned short, so meshes must stay below 65536 vertices. The index
    // count should be a multiple of three, as the triangle count is the size divided by 3. Mesh
    // never deletes the two arrays itself; they are handed to the data object.
    Mesh(const std::vector<NiPoint3>& kPoints, const std::vector<unsigned short>& kTriangles,
         unsigned int uiBones, const std::vector<Influence>& kInfluences)
    {
        NiPoint3* pkPoints = new NiPoint3[kPoints.size()];
        std::copy(kPoints.begin(), kPoints.end(), pkPoints);
        unsigned short* pusTriangles = new unsigned short[kTriangles.size()];
        std::copy(kTriangles.begin(), kTriangles.end(), pusTriangles);
        m_spData =
            new NiTriShapeData(static_cast<unsigned short>(kPoints.size()), pkPoints, nullptr, nullptr,
                               nullptr, static_cast<unsigned short>(kTriangles.size() / 3), pusTriangles);
        m_spSkin = new NiSkinData(NiTransform(), uiBones);
        for (unsigned int b = 0; b < uiBones; ++b)
        {
            std::vector<NiSkinData::VertexWeight> kWeights;
            // Influences are listed per mesh vertex but stored per bone, so the whole list is
            // scanned once for each bone. A bone that nobody names gets a count of 0.
            for (const Influence& k : kInfluences)
                if (k.m_uiBone == b)
                    kWeights.push_back({k.m_usVertex, k.m_fWeight});
            m_spSkin->SetBoneWeights(b, static_cast<unsigned short>(kWeights.size()), kWeights.data());
        }
    }
};

// The weights of partition vertex v.
std::vector<float> WeightsOf(const NiSkinPartition::Partition& kPart, unsigned int v)
{
    // Weights lie in rows of m_usBonesPerVertex: with 4 per vertex, vertex 2 owns entries 8 to 11.
    // The index v is not checked.
    const float* pfFirst = kPart.m_kWeights.data() + v * kPart.m_usBonesPerVertex;
    return std::vector<float>(pfFirst, pfFirst + kPart.m_usBonesPerVertex);
}

// The reference points into the partition object, so it must not be kept across another
// MakePartitions call on that object.
const NiSkinPartition::Partition& OnlyPartitionOf(const NiSkinPartition& kPartition)
{
    REQUIRE(kPartition.GetPartitionCount() == 1);
    return kPartition.GetPartitions()[0];
}

std::vector<unsigned short> Bones(const NiSkinPartition::Partition& kPart)
{
    return kPart.m_kBones;
}

} // namespace

TEST_SUITE("skin partitioning")
{
    TEST_CASE("five bones on a triangle lose the weakest, also on a vertex at a corner's place")
    {
        StartEngine();
        // Triangle 0 1 2 touches bones 0-4; bone 3 has the smallest largest weight (0.3 on
        // vertex 0). Vertex 3 sits where vertex 0 is and loses bone 3 too.
        Mesh kMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {5, 0, 0}, {0, 5, 0}}, {0, 1, 2, 3, 4, 5}, 5,
                   {{0, 0, 0.7f},
                    {0, 3, 0.3f},
                    {1, 1, 0.5f},
                    {1, 2, 0.5f},
                    {2, 4, 0.6f},
                    {2, 1, 0.4f},
                    {3, 0, 0.5f},
                    {3, 3, 0.5f},
                    {4, 0, 1.0f},
                    {5, 0, 1.0f}});
        NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
        REQUIRE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 4, 4));
        // Triangle 3 4 5 needs only bone 0, which the first palette holds.
        const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
        REQUIRE(spPartition->GetPartitionCount() == 1);
        CHECK(Bones(kPart) == std::vector<unsigned short>{0, 1, 2, 4});
        // Vertices 0 and 3 share a position but stay separate entries, because the map follows
        // mesh indices and not places.
        CHECK(kPart.m_kVertexMap == std::vector<unsigned short>{0, 1, 2, 3, 4, 5});
        CHECK(kPart.m_kTriList == std::vector<unsigned short>{0, 1, 2, 3, 4, 5});
        // Limits alike: a weight for every palette bone and no bone slots.
        CHECK(kPart.m_usBonesPerVertex == 4);
        CHECK(kPart.m_kBoneIndices.empty());
        for (unsigned int v : {0u, 3u})
        {
            CAPTURE(v);
            // Dropping bone 3 leaves 0.7 on vertex 0 and 0.5 on vertex 3, and both are scaled back
            // to 1. If only one of them lost the bone, two vertices on the same spot would follow
            // different bones and the surface could open.
            CHECK(WeightsOf(kPart, v)[0] == doctest::Approx(1.0f));
            CHECK(WeightsOf(kPart, v)[1] + WeightsOf(kPart, v)[2] + WeightsOf(kPart, v)[3] == 0.0f);
        }
        // Vertex 2 loses nothing. Its 0.4 for bone 1 is in column 1, and its 0.6 for bone 4 is in
        // column 3, since bone 4 is the fourth palette entry.
        CHECK(WeightsOf(kPart, 2) == std::vector<float>{0, 0.4f, 0, 0.6f});
        CHECK(kPart.m_usStrips == 0);
    }

    TEST_CASE("a vertex losing its only influence fails the partitioning")
    {
        StartEngine();
        Mesh kMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, 3,
                   {{0, 0, 1.0f}, {1, 1, 1.0f}, {2, 2, 1.0f}});
        NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
        // Three bones on the triangle fit a limit of three, and one bone per vertex is enough
        // here.
        REQUIRE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 3, 1));
        // With two bones allowed one of the three must go, and whichever it is was the whole
        // weight of some vertex, leaving nothing to scale back to 1.
        CHECK_FALSE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 2, 1));
        // The partition made by the successful call above must be gone too.
        CHECK(spPartition->GetPartitionCount() == 0);
        // Weights naming a vertex past the mesh fail as well.
        NiSkinData::VertexWeight kStray = {3, 1.0f};
        kMesh.m_spSkin->SetBoneWeights(0, 1, &kStray);
        // The mesh ends at vertex 2, so 3 is the first index out of range. The limits of 4 leave
        // room for all three bones and cannot be the cause.
        CHECK_FALSE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 4, 4));
    }

    TEST_CASE("two bones per vertex keep the strongest, normalised, with their palette slots")
    {
        StartEngine();
        Mesh kMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, 3,
                   {{0, 0, 0.5f}, {0, 2, 0.3f}, {0, 1, 0.2f}, {1, 2, 1.0f}, {2, 0, 1.0f}});
        NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
        REQUIRE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 4, 2));
        const NiSkinPartition::Partition& kPart = OnlyPartitionOf(*spPartition);
        // Bone 1 only has the 0.2 on vertex 0, the weakest of three. Once that is cut no vertex
        // uses the bone, so it takes no palette entry although four would be allowed.
        CHECK(Bones(kPart) == std::vector<unsigned short>{0, 2});
        CHECK(kPart.m_usBonesPerVertex == 2);
        // The kept weights 0.5 and 0.3 sum to 0.8, giving 0.5 / 0.8 = 0.625 and 0.3 / 0.8 = 0.375.
        CHECK(WeightsOf(kPart, 0)[0] == doctest::Approx(0.625f));
        CHECK(WeightsOf(kPart, 0)[1] == doctest::Approx(0.375f));
        // Slots into the palette, padded with weight 0 and slot 0.
        CHECK(kPart.m_kBoneIndices == std::vector<unsigned char>{0, 1, 1, 0, 0, 0});
        CHECK(WeightsOf(kPart, 1) == std::vector<float>{1, 0});
    }

    TEST_CASE("contained bone sets are dropped and small sets merge while they fit")
    {
        StartEngine();
        // Triangles needing {1, 2}, {1, 2, 3} and {5, 6}.
        std::vector<NiPoint3> kPoints;
        // Points on a parabola never coincide or line up, so no vertex shares a place with another
        // and no triangle is flat.
        for (int i = 0; i < 9; ++i)
            kPoints.push_back(NiPoint3(float(i), float(i * i), 0));
        Mesh kMesh(kPoints, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 7,
                   {{0, 1, 1},
                    {1, 2, 1},
                    {2, 1, 1},
                    {3, 1, 1},
                    {4, 2, 1},
                    {5, 3, 1},
                    {6, 5, 1},
                    {7, 6, 1},
                    {8, 5, 1}});
        NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
        // {1, 2} goes into {1, 2, 3}; {5, 6} does not fit beside it with three bones.
        REQUIRE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 3, 3));
        REQUIRE(spPartition->GetPartitionCount() == 2);
        CHECK(Bones(spPartition->GetPartitions()[0]) == std::vector<unsigned short>{1, 2, 3});
        CHECK(spPartition->GetPartitions()[0].m_kTriList == std::vector<unsigned short>{0, 1, 2, 3, 4, 5});
        // With equal limits each vertex has three weight columns and no slots, so the two-bone
        // palette is filled up to three with bone 0. The palette {0, 2} in the case before, made
        // with unequal limits, is not filled up.
        CHECK(Bones(spPartition->GetPartitions()[1]) == std::vector<unsigned short>{5, 6, 0});
        // With five bones allowed everything merges into one palette.
        REQUIRE(spPartition->MakePartitions(kMesh.m_spData, kMesh.m_spSkin, 5, 2));
        // The union of {1, 2, 3} and {5, 6} has exactly five bones, so the limit itself is still
        // allowed.
        CHECK(Bones(OnlyPartitionOf(*spPartition)) == std::vector<unsigned short>{1, 2, 3, 5, 6});

        // Disjoint {1, 2} and {5, 6} merge under a limit of 4.
        Mesh kPair({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {0, 1, 2, 3, 4, 5}, 7,
                   {{0, 1, 1}, {1, 2, 1}, {2, 1, 1}, {3, 5, 1}, {4, 6, 1}, {5, 5, 1}});
        REQUIRE(spPartition->MakePartitions(kPair.m_spData, kPair.m_spSkin, 4, 4));
        CHECK(Bones(OnlyPartitionOf(*spPartition)) == std::vector<unsigned short>{1, 2, 5, 6});
        // The union needs four bones, one more than allowed, so the same mesh now splits in two.
        REQUIRE(spPartition->MakePartitions(kPair.m_spData, kPair.m_spSkin, 3, 3));
        CHECK(spPartition->GetPartitionCount() == 2);
    }
}
