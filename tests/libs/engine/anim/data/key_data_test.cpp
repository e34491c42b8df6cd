// Key data objects: every class in every key type survives a scene file unchanged, the record
// layouts, damaged records, range end keys and the viewer lines.
#include "tests/libs/engine/anim/anim_test_support.h"
#include "tests/libs/engine/core/test_objects.h"

#include "libs/engine/anim/data/NiColorData.h"
#include "libs/engine/anim/data/NiFloatData.h"
#include "libs/engine/anim/data/NiMorphData.h"
#include "libs/engine/anim/data/NiPosData.h"
#include "libs/engine/anim/data/NiUVData.h"
#include "libs/engine/anim/data/NiVisData.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "tools/scenetool/KeyScene.h"

#include <doctest/doctest.h>

#include <string>

namespace
{

// A file of one object record (class name, then the body) at the newest version.
std::vector<unsigned char> OneRecord(const std::string& kClass, const RecordBytes& kBody)
{
    RecordBytes kFile;
    kFile.Text("Nimbus File Format, Version 4.2.2.0\n").U32(0x04020200).U32(1).Str(kClass);
    kFile.m_kBytes.insert(kFile.m_kBytes.end(), kBody.m_kBytes.begin(), kBody.m_kBytes.end());
    kFile.U32(1).I32(0);
    return kFile.m_kBytes;
}

// The returned pointer is not counted by itself: kHold keeps the object alive, so it must outlive
// every use of the result. A failed load, or any number of objects other than one, gives null, and
// the callers REQUIRE the result before using it.
NiObject* LoadOne(const std::vector<unsigned char>& kBytes, std::vector<NiPointer<NiObject>>& kHold)
{
    if (!LoadObjects(kBytes, kHold) || kHold.size() != 1)
        return nullptr;
    return kHold[0];
}

} // namespace

TEST_CASE("key data: every class in every key type round-trips through a scene file")
{
    StartAnimation();
    // Taken after StartAnimation, so that objects made there do not count as leaks. The inner
    // block ends the life of both vectors before the count is compared again.
    const int iLive = NiRefObject::GetTotalObjectCount();
    {
        std::vector<NiPointer<NiObject>> kBuilt;
        BuildKeyScene(kBuilt);
        const std::vector<unsigned char> kBytes = SaveObjects(kBuilt);
        REQUIRE(!kBytes.empty());

        std::vector<NiPointer<NiObject>> kLoaded;
        REQUIRE(LoadObjects(kBytes, kLoaded));
        REQUIRE(kLoaded.size() == kBuilt.size());
        for (size_t i = 0; i < kBuilt.size(); ++i)
        {
            CAPTURE(kBuilt[i]->GetClassName());
            CAPTURE(i);
            // A different address shows that the loader made a new object, so the two comparisons
            // below cannot pass by comparing an object with itself. They run both ways because
            // EqualTo has to be symmetric.
            CHECK(kLoaded[i] != kBuilt[i]);
            CHECK(kBuilt[i]->EqualTo(kLoaded[i]));
            CHECK(kLoaded[i]->EqualTo(kBuilt[i]));
        }
        // Written again, the loaded objects give the same bytes.
        CHECK(SaveObjects(kLoaded) == kBytes);

        // The comparison sees a changed key, a changed type and another class.
        NiFloatData* pkFloat = static_cast<NiFloatData*>(kLoaded[0].Get());
        unsigned int uiCount = 0;
        NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
        // GetKeys hands out the array the object itself uses: the write through pkKeys below
        // changes what EqualTo sees. The cast relies on the first object of the key scene being
        // float data with four linear keys.
        NiFloatKey* pkKeys = static_cast<NiFloatKey*>(pkFloat->GetKeys(uiCount, eType));
        REQUIRE(uiCount == 4);
        CHECK(eType == NiAnimationKey::KEY_LINEAR);
        pkKeys[2].m_fValue += 1.0f;
        CHECK_FALSE(kBuilt[0]->EqualTo(pkFloat));
        // Taking the 1 off again has to restore the value exactly, because the next check expects
        // full equality with the built object.
        pkKeys[2].m_fValue -= 1.0f;
        CHECK(kBuilt[0]->EqualTo(pkFloat));
        CHECK_FALSE(kBuilt[0]->EqualTo(kLoaded[2])); // tangent float data
        CHECK_FALSE(kBuilt[0]->EqualTo(kLoaded[1])); // point data
        // Clones share key data.
        CHECK(pkFloat->Clone() == pkFloat);
    }
    CHECK(NiRefObject::GetTotalObjectCount() == iLive);
}

TEST_CASE("key data: record layouts of the worked cases")
{
    StartAnimation();
    // doctest runs the test case from the top for each subcase, so kHold starts empty every time
    // and keeps the loaded object alive to the end of that run.
    std::vector<NiPointer<NiObject>> kHold;

    SUBCASE("float data without keys is a 4-byte record")
    {
        std::vector<NiPointer<NiObject>> kEmpty = {new NiFloatData};
        const std::vector<unsigned char> kBytes = SaveObjects(kEmpty);
        CHECK(kBytes == OneRecord("NiFloatData", RecordBytes().U32(0)));
        NiFloatData* pkLoaded = static_cast<NiFloatData*>(LoadOne(kBytes, kHold));
        REQUIRE(pkLoaded);
        // The count and the type start with values that are wrong for empty data, so the checks
        // prove that GetKeys writes both even when it returns null.
        unsigned int uiCount = 9;
        NiAnimationKey::KeyType eType = NiAnimationKey::KEY_TCB;
        CHECK(pkLoaded->GetKeys(uiCount, eType) == nullptr);
        CHECK(uiCount == 0);
        CHECK(eType == NiAnimationKey::KEY_NONE);
    }
    SUBCASE("TCB float keys have their tangents before first use")
    {
        RecordBytes kBody;
        // Two keys of five floats each: time, value and three zero parameters. They stand for (0
        // s: 1) and (2 s: 5).
        kBody.U32(2)
            .U32(NiAnimationKey::KEY_TCB)
            .F32(0)
            .F32(1)
            .F32(0)
            .F32(0)
            .F32(0)
            .F32(2)
            .F32(5)
            .F32(0)
            .F32(0)
            .F32(0);
        NiFloatData* pkLoaded = static_cast<NiFloatData*>(LoadOne(OneRecord("NiFloatData", kBody), kHold));
        REQUIRE(pkLoaded);
        unsigned int uiCount = 0;
        NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
        const NiTCBFloatKey* pkKeys = static_cast<const NiTCBFloatKey*>(pkLoaded->GetKeys(uiCount, eType));
        REQUIRE(uiCount == 2);
        // With two neutral keys the tangent is the whole difference, 5 - 1 = 4. Nothing here asks
        // for the tangents to be computed, so loading must have done it. Halfway, at 1 s, the
        // curve is a straight line and gives 3.
        CHECK(pkKeys[0].m_fDD == 4.0f);
        CHECK(pkKeys[1].m_fDS == 4.0f);
        unsigned int uiCache = 0;
        CHECK(NiFloatKey::Evaluate(1.0f, pkKeys, eType, uiCount, uiCache) == 3.0f);
    }
    SUBCASE("a morph target without keys still carries its key type; only a byte of 1 is relative")
    {
        RecordBytes kBody;
        kBody.U32(1).U32(1).U8(2);  // one target of one vertex, relative byte 2
        kBody.U32(0).U32(0);        // no weight keys, type 0
        kBody.F32(1).F32(2).F32(3); // the vertex
        NiMorphData* pkMorph = static_cast<NiMorphData*>(LoadOne(OneRecord("NiMorphData", kBody), kHold));
        REQUIRE(pkMorph);
        // The byte 2 reads as false, unlike the visibility bytes below, where anything but zero is
        // true.
        CHECK_FALSE(pkMorph->GetRelativeTargets());
        REQUIRE(pkMorph->GetNumTargets() == 1);
        CHECK(pkMorph->GetTarget(0)->m_pkVertices[0] == NiPoint3(1, 2, 3));
        CHECK(pkMorph->GetTarget(0)->m_kWeights.m_uiNumKeys == 0);
        pkMorph->SetRelativeTargets(true);
        std::vector<NiPointer<NiObject>> kAgain = {pkMorph};
        RecordBytes kWritten;
        // The flag was set after loading, so the byte is now 1 instead of 2. The weight key count
        // 0 is still followed by a type, while float data without keys ends after its count.
        kWritten.U32(1).U32(1).U8(1).U32(0).U32(0).F32(1).F32(2).F32(3);
        CHECK(SaveObjects(kAgain) == OneRecord("NiMorphData", kWritten));
    }
    SUBCASE("visibility keys: 5 bytes each, any nonzero byte is true and is written as 1")
    {
        RecordBytes kBody;
        // Fourteen bytes: the count, then (0 s: 7) and (1 s: 0). The 7 loads as true and comes
        // back as 1, so this record is not reproduced byte for byte.
        kBody.U32(2).F32(0.0f).U8(7).F32(1.0f).U8(0);
        NiVisData* pkVis = static_cast<NiVisData*>(LoadOne(OneRecord("NiVisData", kBody), kHold));
        REQUIRE(pkVis);
        REQUIRE(pkVis->GetNumKeys() == 2);
        CHECK(pkVis->GetKeys()[0].m_bValue);
        CHECK_FALSE(pkVis->GetKeys()[1].m_bValue);
        std::vector<NiPointer<NiObject>> kAgain = {pkVis};
        CHECK(SaveObjects(kAgain) ==
              OneRecord("NiVisData", RecordBytes().U32(2).F32(0.0f).U8(1).F32(1.0f).U8(0)));
    }
    SUBCASE("keys of type none load as an empty group")
    {
        // The count says 3 but no key bytes follow the type 0. A loader that tried to read three
        // keys would run into the closing bytes of the file.
        NiPosData* pkPos =
            static_cast<NiPosData*>(LoadOne(OneRecord("NiPosData", RecordBytes().U32(3).U32(0)), kHold));
        REQUIRE(pkPos);
        unsigned int uiCount = 9;
        NiAnimationKey::KeyType eType = NiAnimationKey::KEY_TCB;
        CHECK(pkPos->GetKeys(uiCount, eType) == nullptr);
        CHECK(uiCount == 0);
    }
}

TEST_CASE("key data: damaged records fail the load with the loader's error")
{
    StartAnimation();
    // pcClass serves twice: as the class name in the file and as the end of the expected error
    // text.
    struct Case
    {
        const char* pcWhat;
        const char* pcClass;
        RecordBytes kBody;
    };
    std::vector<Case> kCases;
    // One key's eight bytes are present, so the record is long enough and only the type 9 can make
    // it fail. The next two cases work the same way with types that exist but do not suit the
    // class.
    kCases.push_back({"unknown float key type", "NiFloatData", RecordBytes().U32(1).U32(9).F32(0).F32(1)});
    kCases.push_back({"Euler type in float data", "NiFloatData", RecordBytes().U32(1).U32(4).F32(0).F32(1)});
    kCases.push_back({"tangent colour keys", "NiColorData",
                      RecordBytes().U32(1).U32(2).F32(0).F32(1).F32(1).F32(1).F32(1)});
    kCases.push_back(
        {"key count larger than the bytes left", "NiPosData", RecordBytes().U32(1000000).U32(1).F32(0)});
    kCases.push_back({"huge key count", "NiFloatData", RecordBytes().U32(0xFFFFFFFFu).U32(2)});
    // Three linear keys need 24 bytes. The record has 8, and even with the 8 closing bytes of the
    // file only 16 are left.
    kCases.push_back({"keys cut short", "NiFloatData", RecordBytes().U32(3).U32(1).F32(0).F32(1)});
    // The first group is empty and consists of its count alone. The second announces one key of
    // type 5 with its eight bytes, and two more empty groups follow, so the length is right and
    // the type is the only damage.
    kCases.push_back({"unknown type in a texture group", "NiUVData",
                      RecordBytes().U32(0).U32(1).U32(5).F32(0).F32(0).U32(0).U32(0)});
    kCases.push_back(
        {"visibility count larger than the bytes left", "NiVisData", RecordBytes().U32(4).F32(0).U8(1)});
    // At 12 bytes a vertex this count asks for 6 GB, more than a 32-bit size can hold.
    kCases.push_back({"morph vertex count larger than the bytes left", "NiMorphData",
                      RecordBytes().U32(1).U32(0x20000000u).U8(0).U32(0).U32(0).F32(0)});
    // Without vertices a target still takes 8 bytes, its weight key count and type. 0x40000000
    // times 8 is 0 in 32-bit arithmetic, so a size check done in 32 bits would let this count
    // through.
    kCases.push_back({"morph target count larger than the bytes left", "NiMorphData",
                      RecordBytes().U32(0x40000000u).U32(0).U8(0).U32(0).U32(0)});
    kCases.push_back({"unknown morph weight key type", "NiMorphData",
                      RecordBytes().U32(1).U32(0).U8(0).U32(1).U32(6).F32(0).F32(1)});
    for (const Case& c : kCases)
    {
        const std::string kWhat = c.pcWhat;
        CAPTURE(kWhat);
        std::vector<NiPointer<NiObject>> kObjects;
        CHECK_FALSE(LoadObjects(OneRecord(c.pcClass, c.kBody), kObjects));
        CHECK(kObjects.empty());
        // The error is read through static functions, without a stream object, so it has to be
        // checked before another load runs.
        CHECK(NiStream::GetErrorCode() == NiStream::BAD_RECORD);
        CHECK(std::string(NiStream::GetErrorText()) == std::string("damaged NIF record ") + c.pcClass);
    }
}

TEST_CASE("key data: range end keys and the viewer lines")
{
    StartAnimation();

    // A morph target without keys gets linear keys (0 s: 0) and (2 s: 0); one with keys gets ends.
    NiPointer<NiMorphData> spMorph = new NiMorphData;
    spMorph->SetTargets(2, 1);
    NiFloatKey* pkKeys = static_cast<NiFloatKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(2));
    // The keys lie at 1 s and 3 s, so the range from 0 to 2 s needs a new key before the first and
    // one between them. The result has keys at 0, 1, 2 and 3 s, and the one at 2 s, index 2, gets
    // (2 - 1) / (3 - 1) = 0.5.
    pkKeys[0] = NiFloatKey(1.0f, 0.0f);
    pkKeys[1] = NiFloatKey(3.0f, 1.0f);
    spMorph->GetTarget(1)->m_kWeights.Replace(NiAnimationKey::FLOATKEY, pkKeys, 2,
                                              NiAnimationKey::KEY_LINEAR);
    // A nonzero remembered index makes the reset visible. After the insertion the old index would
    // belong to a different key, so it has to go back to 0.
    spMorph->GetTarget(1)->m_uiLastIdx = 1;
    spMorph->EnsureKeysAtRange(0.0f, 2.0f);
    const NiKeyGroup& kFirst = spMorph->GetTarget(0)->m_kWeights;
    REQUIRE(kFirst.m_uiNumKeys == 2);
    CHECK(kFirst.m_eType == NiAnimationKey::KEY_LINEAR);
    const NiFloatKey* pkFirst = static_cast<const NiFloatKey*>(kFirst.m_pkKeys);
    CHECK(pkFirst[0].m_fTime == 0.0f);
    CHECK(pkFirst[0].m_fValue == 0.0f);
    CHECK(pkFirst[1].m_fTime == 2.0f);
    CHECK(pkFirst[1].m_fValue == 0.0f);
    const NiKeyGroup& kSecond = spMorph->GetTarget(1)->m_kWeights;
    REQUIRE(kSecond.m_uiNumKeys == 4);
    CHECK(static_cast<const NiFloatKey*>(kSecond.m_pkKeys)[2].m_fValue == 0.5f);
    CHECK(spMorph->GetTarget(1)->m_uiLastIdx == 0);

    // Float data without keys stays empty.
    NiPointer<NiFloatData> spFloat = new NiFloatData;
    spFloat->EnsureKeysAtRange(0.0f, 1.0f);
    unsigned int uiCount = 7;
    NiAnimationKey::KeyType eType = NiAnimationKey::KEY_NONE;
    CHECK(spFloat->GetKeys(uiCount, eType) == nullptr);
    CHECK(uiCount == 0);

    std::vector<NiPointer<NiObject>> kScene;
    BuildKeyScene(kScene);
    NiUVData* pkUV = nullptr;
    // The exact class test is what makes the cast valid. If the scene held several such objects,
    // the last one would be used.
    for (NiObject* pkObject : kScene)
        if (NiIsExactKindOf<NiUVData>(pkObject))
            pkUV = static_cast<NiUVData*>(pkObject);
    REQUIRE(pkUV);
    CHECK(pkUV->m_fLastUTiling == 1.0f);
    CHECK(pkUV->m_fLastUOffset == 0.0f);
    const std::vector<std::string> kLines = DescribeToStrings(*pkUV);
    // Three lines come before the class title; the title and one line for each of the four groups
    // make eight.
    REQUIRE(kLines.size() == 8);
    CHECK(kLines[3] == "--- NiUVData ---");
    CHECK(kLines[4] == "m_uiNumUOffsetKeys = 4");
    CHECK(kLines[5] == "m_uiNumUTilingKeys = 4");
    CHECK(kLines[6] == "m_uiNumVOffsetKeys = 4");
    CHECK(kLines[7] == "m_uiNumVTilingKeys = 0");
    // Neither 0.25 s nor 2 s has a key in the U offset group yet, so both ends are added and 4
    // becomes 6. The empty V tiling group gets none, unlike the weights of a morph target.
    pkUV->EnsureKeysAtRange(0.25f, 2.0f);
    CHECK(pkUV->GetGroup(NiUVData::U_OFFSET).m_uiNumKeys == 6);
    CHECK(pkUV->GetGroup(NiUVData::V_TILING).m_uiNumKeys == 0);

    const std::vector<std::string> kMorphLines = DescribeToStrings(*spMorph);
    REQUIRE(kMorphLines.size() == 6);
    CHECK(kMorphLines[4] == "m_uiNumTargets = 2");
    CHECK(kMorphLines[5] == "m_uiNumVertsPerTarget = 1");
    const std::vector<std::string> kFloatLines = DescribeToStrings(*spFloat);
    REQUIRE(kFloatLines.size() == 5);
    CHECK(kFloatLines[3] == "--- NiFloatData ---");
    CHECK(kFloatLines[4] == "m_uiNumKeys = 0");
}
