// Skinning: deformation by bone transforms into strided arrays, skin records through a scene
// file in memory (old versions and damaged records too), cloning with and without the bones,
// and the partitioning of a skin for hardware drawing.
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Works mostly on SkinnedScene, a small tree whose bones and skinned shape hang under one root.
// The cases move the bones, update the root and then read deformed vertices or bounds, or they
// save the tree to bytes, load it into an NiStream and compare. Records that a save would not
// produce are written by hand through SkinDataFile, which ends before the top-level list so that
// callers can append further objects. Damaged input has to make the load fail, and undamaged twins
// of the same input show that the damage is the cause.
typedef NiSkinData::VertexWeight Weight;
// The outer index is the bone number, so the number of lists is also the number of bones.
typedef std::vector<std::vector<Weight>> BoneWeights;

NiSkinData* MakeSkinData(const BoneWeights& kBones)
{
    NiSkinData* pkData = new NiSkinData(NiTransform(), static_cast<unsigned int>(kBones.size()));
    for (unsigned int b = 0; b < kBones.size(); ++b)
    {
        pkData->SetBoneWeights(b, static_cast<unsigned short>(kBones[b].size()), kBones[b].data());
        // The bound is a fixed unit sphere that ignores the weights, so expected skin bounds
        // follow from the bone positions alone.
        pkData->GetBoneData()[b].m_kBound = NiBound(NiPoint3(0, 0, 0), 1.0f);
    }
    return pkData;
}

// A root holding one bone node per weight list (named "bone0", ...), then a tri shape over the
// given positions and triangles, skinned to those bones.
struct SkinnedScene
{
    // This is the only counted reference held here. The shape and the bones are plain pointers
    // that stay valid because they are children of this root, so they must not be detached or used
    // after it is gone.
    NiPointer<NiNode> m_spRoot;
    NiTriShape* m_pkShape = nullptr;
    std::vector<NiNode*> m_kBones;

    SkinnedScene(const std::vector<NiPoint3>& kPoints, const std::vector<unsigned short>& kTriangles,
                 const BoneWeights& kWeights)
    {
        m_spRoot = new NiNode;
        m_spRoot->SetName("root");
        NiPoint3* pkPoints = new NiPoint3[kPoints.size()];
        std::copy(kPoints.begin(), kPoints.end(), pkPoints);
        unsigned short* pusTriangles = new unsigned short[kTriangles.size()];
        std::copy(kTriangles.begin(), kTriangles.end(), pusTriangles);
        m_pkShape = new NiTriShape(static_cast<unsigned short>(kPoints.size()), pkPoints, nullptr, nullptr,
                                   nullptr, static_cast<unsigned short>(kTriangles.size() / 3), pusTriangles);
        m_pkShape->SetName("skin");
        // The instance gets its root parent here and its bones in the loop below, where bone b of
        // the skin data is matched with node b.
        NiSkinInstance* pkSkin = new NiSkinInstance(MakeSkinData(kWeights), m_spRoot);
        for (unsigned int b = 0; b < kWeights.size(); ++b)
        {
            NiNode* pkBone = new NiNode;
            pkBone->SetName(("bone" + std::to_string(b)).c_str());
            // Bone b becomes child b of the root, and the shape follows as the last child. With
            // two bones the shape is therefore GetAt(2), which the cloning and loading checks rely
            // on.
            m_spRoot->AttachChild(pkBone);
            pkSkin->SetBone(b, pkBone);
            m_kBones.push_back(pkBone);
        }
        // After the bones, so that an update moves them before the skin's bound follows them.
        m_spRoot->AttachChild(m_pkShape);
        m_pkShape->SetSkinInstance(pkSkin);
    }
    NiSkinInstance* Skin() const { return m_pkShape->GetSkinInstance(); }
    NiTriShapeData* Data() const { return static_cast<NiTriShapeData*>(m_pkShape->GetModelData()); }
};

// The byte stream ends with this call, while the loaded objects are reached through kStream. Keep
// kStream alive for as long as plain pointers taken from it are in use.
bool LoadBytes(const std::vector<unsigned char>& kBytes, NiStream& kStream)
{
    MemoryBinaryStream kIn(kBytes);
    return kStream.Load(&kIn);
}

std::vector<std::string> Describe(const NiObject* pkObject)
{
    NiTArray<char*> kLines;
    pkObject->DescribeFields(kLines);
    std::vector<std::string> kResult;
    for (unsigned int i = 0; i < kLines.GetSize(); ++i)
        kResult.push_back(kLines.GetAt(i));
    // The lines are copied into strings before this, because the character arrays are released
    // here.
    NiFreeLines(kLines);
    return kResult;
}

bool HasLine(const std::vector<std::string>& kLines, const std::string& kLine)
{
    return std::find(kLines.begin(), kLines.end(), kLine) != kLines.end();
}

// A skin data record of one bone moving vertex 0 fully, in the form of the given version.
RecordBytes SkinDataFile(unsigned int uiVersion)
{
    RecordBytes k;
    k.Header(uiVersion, 1).Str("NiSkinData");
    // Thirteen floats make a transform: nine for an identity rotation, three for a zero
    // translation and one for a scale of 1. The bone's own transform further down has the same
    // form.
    k.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1);
    k.U32(1);
    if (uiVersion >= NiStream::PackVersion("4.0.0.1"))
        k.I32(-1); // no partition
    if (uiVersion >= NiStream::PackVersion("4.1.0.13"))
        k.U8(1); // weights present
    k.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1);
    // The bone's bound is centred on the origin with radius 2. That differs from every other value
    // in the record, so a reader that is off by a field shows up when the radius is checked.
    k.F32(0).F32(0).F32(0).F32(2);
    // One weight follows: the count 1, then vertex 0 with weight 1.
    k.U16(1).U16(0).F32(1.0f);
    // Only this exact version carries one more byte after the weights. Its value is arbitrary, but
    // a reader that does not consume it would start the top-level list one byte early.
    if (uiVersion == NiStream::PackVersion("4.1.0.9"))
        k.U8(0xEE);
    return k;
}

} // namespace

TEST_SUITE("skinning")
{
    TEST_CASE("bones move a vertex by its weights; strided output keeps the gaps; normals turn and stay unit")
    {
        StartEngine();
        // Vertex 0 is shared 0.25 / 0.75 between the bones; vertex 1 follows bone 1 alone. A
        // weight naming vertex 7 of this two-vertex mesh is passed over.
        SkinnedScene kScene({{1, 2, 3}, {0, 0, 1}}, {0, 1, 1},
                            {{{0, 0.25f}, {7, 1.0f}}, {{0, 0.75f}, {1, 1.0f}}});
        kScene.m_kBones[0]->SetTranslate(NiPoint3(4, 0, 0));
        kScene.m_kBones[1]->SetTranslate(NiPoint3(0, 8, 0));
        NiMatrix3 kQuarterTurn(0, -1, 0, 1, 0, 0, 0, 0, 1); // z turns x into y
        kScene.m_kBones[1]->SetRotate(kQuarterTurn);
        // Setting a translation or rotation changes only the node's local transform. The update
        // carries it into the world transforms before the skin is deformed.
        kScene.m_spRoot->Update(0.0f);

        // Positions 32 bytes apart with normals 12 bytes after them, in one marked buffer.
        unsigned char aucBuffer[2 * 32];
        // Each 32-byte vertex has its position in bytes 0 to 11, its normal in 12 to 23 and a gap
        // in 24 to 31. The marker shows whether anything is written into the gap.
        memset(aucBuffer, 0xAB, sizeof(aucBuffer));
        NiPoint3* pkPositions = reinterpret_cast<NiPoint3*>(aucBuffer);
        NiPoint3* pkNormals = reinterpret_cast<NiPoint3*>(aucBuffer + 12);
        const NiPoint3 akNormalsIn[2] = {{1, 0, 0}, {1, 0, 0}};
        kScene.Skin()->DeformVertices(kScene.Data()->GetVertices(), akNormalsIn, 2, pkPositions, pkNormals,
                                      32);

        NiPoint3 kFirst, kSecond, kFirstNormal, kSecondNormal;
        // The results are copied out as bytes, because the buffer is an array of unsigned char and
        // not of NiPoint3.
        memcpy(&kFirst, aucBuffer, 12);
        memcpy(&kFirstNormal, aucBuffer + 12, 12);
        memcpy(&kSecond, aucBuffer + 32, 12);
        memcpy(&kSecondNormal, aucBuffer + 44, 12);
        // Bone 0: (1,2,3) + (4,0,0); bone 1: the turned point (-2,1,3) + (0,8,0).
        CHECK(kFirst.x == doctest::Approx(0.25f * 5 + 0.75f * -2));
        CHECK(kFirst.y == doctest::Approx(0.25f * 2 + 0.75f * 9));
        CHECK(kFirst.z == doctest::Approx(3));
        // The vertex (0, 0, 1) lies on the turning axis, so only the translation of bone 1 moves
        // it and the result can be compared exactly.
        CHECK(kSecond == NiPoint3(0, 8, 1));
        CHECK(kSecondNormal.y == doctest::Approx(1.0f).epsilon(0.01));
        // Blending gives 0.25 * (1, 0, 0) + 0.75 * (0, 1, 0) = (0.25, 0.75, 0), whose squared
        // length is 0.625. The normal must be scaled back to 1 after the blend.
        CHECK(kFirstNormal.SqrLength() == doctest::Approx(1.0f).epsilon(0.01));
        // Bytes 24 to 31 and 56 to 63 are the gaps behind the two vertices, and both must still
        // hold the marker.
        for (unsigned int i = 24; i < 32; ++i)
            CHECK(aucBuffer[i] == 0xAB);
        for (unsigned int i = 56; i < 64; ++i)
            CHECK(aucBuffer[i] == 0xAB);

        // Without turning, the weights alone give the rest position plus (1, 6, 0), packed.
        kScene.m_kBones[1]->SetRotate(kIdentityMatrix);
        kScene.m_spRoot->Update(0.0f);
        NiPoint3 akOut[2];
        // Normals are optional and are passed as null here. A stride of 12 is the size of one
        // point, so the output is an ordinary array.
        kScene.Skin()->DeformVertices(kScene.Data()->GetVertices(), nullptr, 2, akOut, nullptr, 12);
        CHECK(akOut[0] == NiPoint3(2, 8, 3));

        // Freed weights deform nothing; the bound follows the bones.
        CHECK(kScene.m_pkShape->GetWorldBound().GetRadius() > 1.0f);
        kScene.Skin()->GetSkinData()->FreeVertexWeights();
        // akOut still holds (2, 8, 3) from the call before, so the zero below proves that the
        // output is cleared and not just left alone.
        kScene.Skin()->DeformVertices(kScene.Data()->GetVertices(), nullptr, 2, akOut, nullptr, 12);
        CHECK(akOut[0] == NiPoint3(0, 0, 0));
        // Both flags start at the opposite of the expected result, so a call that left them
        // untouched would fail the check.
        bool bSelective = false, bRigid = true;
        kScene.m_pkShape->ComputeSelectiveUpdateFlags(bSelective, false, bRigid);
        // The extra parentheses are needed because doctest cannot take apart an expression with &&
        // in it.
        CHECK((bSelective && !bRigid));
        CHECK(
            (kScene.m_pkShape->GetFlags() & (NiAVObject::SELECTIVE_UPDATE | NiAVObject::SELECTIVE_XFORMS)) ==
            (NiAVObject::SELECTIVE_UPDATE | NiAVObject::SELECTIVE_XFORMS));
    }

    TEST_CASE("the skinned bound is the union of the bone bounds in model space")
    {
        StartEngine();
        // Bone 1 has a weight of 0 and still counts towards the bound, which is built from the
        // bone bounds and not from the vertices.
        SkinnedScene kScene({{0, 0, 0}}, {0, 0, 0}, {{{0, 1.0f}}, {{0, 0.0f}}});
        kScene.m_kBones[0]->SetTranslate(NiPoint3(-3, 0, 0));
        kScene.m_kBones[1]->SetTranslate(NiPoint3(3, 0, 0));
        // The root carries bones and shape alike, so its 10 along z must cancel out of the model
        // bound and appear only in the world bound.
        kScene.m_spRoot->SetTranslate(NiPoint3(0, 0, 10));
        kScene.m_spRoot->Update(0.0f);
        // Unit spheres at x = -3 and 3: the merged sphere has radius 4, in world space moved
        // with the shape.
        CHECK(kScene.Data()->GetBound().GetRadius() == doctest::Approx(4.0f));
        CHECK(kScene.Data()->GetBound().GetCenter().z == doctest::Approx(0.0f));
        CHECK(kScene.m_pkShape->GetWorldBound().GetCenter().z == doctest::Approx(10.0f));
    }

    TEST_CASE("skin records survive a scene file in memory and clone with or without their bones")
    {
        StartEngine();
        SkinnedScene kScene({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2},
                            {{{0, 0.5f}, {1, 1.0f}}, {{0, 0.5f}, {2, 1.0f}}});
        NiSkinData* pkData = kScene.Skin()->GetSkinData();
        NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
        REQUIRE(spPartition->MakePartitions(kScene.Data(), pkData, 4, 2));
        // The partition is saved with the skin data it hangs on. The changes below still reach the
        // file because they are made to the same object before saving.
        pkData->SetSkinPartition(spPartition);
        // Files may carry strips: the one triangle as a strip of three.
        NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
        REQUIRE(kPart.m_usTriangles == 1);
        kPart.m_usStrips = 1;
        // A strip of n indices holds n - 2 triangles, so a length of 3 matches the one triangle
        // and the index list can stay as it is.
        kPart.m_kStripLengths = {3};

        NiStream kStream;
        REQUIRE(LoadBytes(SaveToBytes(kScene.m_spRoot), kStream));
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        REQUIRE(pkRoot);
        CHECK(pkRoot->EqualTo(kScene.m_spRoot));
        NiTriShape* pkShape = NiDynamicCast<NiTriShape>(pkRoot->GetAt(2));
        REQUIRE((pkShape && pkShape->GetSkinInstance()));
        NiSkinInstance* pkSkin = pkShape->GetSkinInstance();
        // Links must lead to the nodes created by this load and not to those of the saved scene.
        CHECK(pkSkin->GetRootParent() == pkRoot);
        CHECK(pkSkin->GetBones()[1] == pkRoot->GetAt(1));
        CHECK(pkSkin->GetLastDeformedFrame() == -1);
        REQUIRE(pkSkin->GetSkinData()->GetSkinPartition());
        CHECK(pkSkin->GetSkinData()->GetSkinPartition()->EqualTo(spPartition));
        const std::vector<std::string> kLines = Describe(pkSkin);
        CHECK(HasLine(kLines, "Root Parent = root"));
        CHECK(HasLine(kLines, "Bone Count = 2"));

        // Weights differ: the skins, and so the shapes, differ.
        pkSkin->GetSkinData()->GetBoneData()[1].m_pkBoneVertData[0].m_fWeight = 0.4f;
        CHECK_FALSE(pkShape->EqualTo(kScene.m_pkShape));

        // The whole tree: a new instance over the cloned bones, sharing the data.
        NiPointer<NiObject> spTree = kScene.m_spRoot->Clone();
        NiNode* pkTree = static_cast<NiNode*>(spTree.Get());
        NiSkinInstance* pkTreeSkin = static_cast<NiTriShape*>(pkTree->GetAt(2))->GetSkinInstance();
        REQUIRE(pkTreeSkin);
        CHECK(pkTreeSkin != kScene.Skin());
        CHECK(pkTreeSkin->GetSkinData() == pkData);
        CHECK(pkTreeSkin->GetRootParent() == pkTree);
        CHECK(pkTreeSkin->GetBones()[0] == pkTree->GetAt(0));
        // The shape alone shares the instance.
        NiPointer<NiObject> spShape = kScene.m_pkShape->Clone();
        // The bones lie outside the cloned part, so there are no new ones that a separate instance
        // could point to.
        CHECK(static_cast<NiTriShape*>(spShape.Get())->GetSkinInstance() == kScene.Skin());
    }

    TEST_CASE("skin data of older versions: partition link, weight flag and the extra byte")
    {
        StartEngine();
        for (const char* pcVersion : {"3.3.0.13", "4.0.0.0", "4.0.0.1", "4.1.0.9", "4.1.0.12", "4.1.0.13"})
        {
            CAPTURE(pcVersion);
            RecordBytes kFile = SkinDataFile(NiStream::PackVersion(pcVersion));
            // The top-level list closes the file: one entry, naming object 0.
            kFile.U32(1).I32(0);
            NiStream kStream;
            REQUIRE(LoadBytes(kFile.m_kBytes, kStream));
            NiSkinData* pkData = NiDynamicCast<NiSkinData>(kStream.GetObjectAt(0));
            REQUIRE(pkData);
            REQUIRE(pkData->GetBoneCount() == 1);
            REQUIRE(pkData->GetBoneData()[0].m_pkBoneVertData);
            CHECK(pkData->GetBoneData()[0].m_pkBoneVertData[0].m_fWeight == 1.0f);
            CHECK(pkData->GetBoneData()[0].m_kBound.GetRadius() == 2.0f);
        }
    }

    TEST_CASE("bad skin records fail to load")
    {
        StartEngine();
        // Each case damages its scene, so every one gets a fresh copy. The undamaged skin has two
        // bones, three vertices and one partition with two weights per vertex.
        auto MakeScene = []()
        {
            SkinnedScene* pkScene = new SkinnedScene({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2},
                                                     {{{0, 1.0f}, {1, 0.5f}}, {{1, 0.5f}, {2, 1.0f}}});
            NiPointer<NiSkinPartition> spPartition = new NiSkinPartition;
            REQUIRE(spPartition->MakePartitions(pkScene->Data(), pkScene->Skin()->GetSkinData(), 4, 2));
            pkScene->Skin()->GetSkinData()->SetSkinPartition(spPartition);
            return pkScene;
        };
        // The return type is spelled out because a lambda would otherwise return a copy, and the
        // damage would never reach the scene.
        auto Part = [](SkinnedScene& kScene) -> NiSkinPartition::Partition&
        { return kScene.Skin()->GetSkinData()->GetSkinPartition()->GetPartitions()[0]; };
        struct Case
        {
            const char* pcName;
            // A plain function pointer is enough as long as the lambdas in the table capture
            // nothing.
            void (*pfnBreak)(SkinnedScene&, NiSkinPartition::Partition&);
        };
        // The index cases each go just one past the end, such as bone 2 of a skin with bones 0 and
        // 1, or vertex 3 of a mesh with vertices 0 to 2.
        const Case akCases[] = {
            {"weight on a vertex past the mesh", [](SkinnedScene& k, NiSkinPartition::Partition&)
             { k.Skin()->GetSkinData()->GetBoneData()[1].m_pkBoneVertData[1].m_usVert = 3; }},
            {"partition bone past the skin's bones",
             [](SkinnedScene&, NiSkinPartition::Partition& p) { p.m_kBones[1] = 2; }},
            {"partition vertex past the mesh",
             [](SkinnedScene&, NiSkinPartition::Partition& p) { p.m_kVertexMap[2] = 3; }},
            {"partition triangle past its vertices",
             [](SkinnedScene&, NiSkinPartition::Partition& p) { p.m_kTriList[2] = 3; }},
            {"bone slot past the palette",
             [](SkinnedScene&, NiSkinPartition::Partition& p) { p.m_kBoneIndices[0] = 2; }},
            {"weights for more bones than the palette without slots",
             [](SkinnedScene&, NiSkinPartition::Partition& p)
             {
                 p.m_kBoneIndices.clear();
                 // Three vertices with two weights each become three with three, so 6 entries grow
                 // to 9. The array then agrees with the new count per vertex, and only the palette
                 // of two bones is too short.
                 p.m_kWeights.resize(p.m_kWeights.size() / 2 * 3);
                 p.m_usBonesPerVertex = 3;
             }},
            {"strips not holding the triangles",
             [](SkinnedScene&, NiSkinPartition::Partition& p)
             {
                 p.m_usStrips = 1;
                 p.m_kStripLengths = {4};
                 // A strip of four indices means two triangles where the partition counts one. The
                 // added index gives the list the length the strip claims, leaving the triangle
                 // count as the contradiction.
                 p.m_kTriList.push_back(0);
             }},
        };
        for (const Case& kCase : akCases)
        {
            const std::string kName = kCase.pcName;
            CAPTURE(kName);
            std::unique_ptr<SkinnedScene> spScene(MakeScene());
            kCase.pfnBreak(*spScene, Part(*spScene));
            NiStream kStream;
            CHECK_FALSE(LoadBytes(SaveToBytes(spScene->m_spRoot), kStream));
            // A failed load must leave no half-read objects behind in the stream.
            CHECK(kStream.GetObjectCount() == 0);
        }
        {
            std::unique_ptr<SkinnedScene> spScene(MakeScene());
            NiStream kStream;
            // The same scene without damage loads, so the failures above come from the damage and
            // not from the way the scene is built.
            CHECK(LoadBytes(SaveToBytes(spScene->m_spRoot), kStream));
        }

        // Hand-made: a bone list longer than the data's bones; a bone count past the file.
        RecordBytes kList = SkinDataFile(0x04020200);
        kList.m_kBytes[34] = 2; // the object count after the header line and the version
        // This is object 1. It links to the skin data as object 0, has no root parent and lists
        // two bones where the data holds one. The last two numbers are the top-level list, naming
        // object 1.
        kList.Str("NiSkinInstance").I32(0).I32(-1).Links({-1, -1}).U32(1).I32(1);
        RecordBytes kCount;
        kCount.Header(0x04020200, 1).Str("NiSkinData");
        for (int i = 0; i < 13; ++i)
            kCount.F32(0);
        // The count claims 16777216 bones, while the file ends a few bytes later.
        kCount.U32(0x01000000).I32(-1).U8(1).U32(1).I32(0);
        for (RecordBytes* pkFile : {&kList, &kCount})
        {
            NiStream kStream;
            CHECK_FALSE(LoadBytes(pkFile->m_kBytes, kStream));
        }
        RecordBytes kGoodList = SkinDataFile(0x04020200);
        kGoodList.m_kBytes[34] = 2;
        // This differs from kList only in having one bone link, so an empty root parent and an
        // empty bone link are accepted and the surplus bone is what makes kList fail.
        kGoodList.Str("NiSkinInstance").I32(0).I32(-1).Links({-1}).U32(1).I32(1);
        NiStream kStream;
        CHECK(LoadBytes(kGoodList.m_kBytes, kStream));
    }
}
