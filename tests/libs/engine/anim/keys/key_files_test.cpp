// Key arrays in files: every category and type is written and read back field for field (rotation
// and Euler keys included), the file layout of the worked kinds, and damaged key arrays.
#include "tests/libs/engine/anim/anim_test_support.h"

#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <doctest/doctest.h>

#include <initializer_list>
#include <string>

namespace
{

// Writes the keys through the table and answers the bytes.
std::vector<unsigned char> SaveKeys(NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType,
                                    const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    // Only the keys are written, with neither count nor type in front, so whoever reads the bytes
    // back has to supply both. The result is a copy because kMemory ends with this function.
    QNVMemoryStream kMemory;
    NiStream kStream;
    kStream.SetOutput(&kMemory);
    NiAnimationKey::GetSave(eContent, eType)(kStream, pkKeys, uiCount);
    kStream.SetOutput(nullptr);
    return std::vector<unsigned char>(kMemory.Buffer(), kMemory.Buffer() + kMemory.Size());
}

// Reads uiCount keys from the bytes; bFailed tells whether the input failed.
NiAnimationKey* LoadKeys(NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType,
                         const std::vector<unsigned char>& kBytes, unsigned int uiCount, bool& bFailed)
{
    QNVMemoryStream kMemory;
    // An empty vector is not written at all, and the stream then simply has nothing to read.
    if (!kBytes.empty())
        kMemory.Write(kBytes.data(), static_cast<int>(kBytes.size()));
    // Writing left the position at the end; without going back the load would find no bytes.
    kMemory.Seek(0);
    NiStream kStream;
    kStream.SetInput(&kMemory);
    NiAnimationKey* pkKeys = NiAnimationKey::GetLoad(eContent, eType)(kStream, uiCount);
    // Asked before the input is detached, since the state belongs to that input. A good result
    // belongs to the caller, who frees it with the matching GetDelete.
    bFailed = kStream.GetInput().Failed();
    kStream.SetInput(nullptr);
    return pkKeys;
}

} // namespace

TEST_CASE("key files: every category and type is written and read back")
{
    StartAnimation();
    const NiTangentRotKey akTan[] = {NiTangentRotKey(0.0f, NiQuaternion(1, 0, 0, 0)),
                                     NiTangentRotKey(0.5f, NiQuaternion(0.8f, 0.6f, 0, 0))};
    const NiRotKey akRot[] = {NiRotKey(0.0f, NiQuaternion(1, 0, 0, 0)),
                              NiRotKey(1.0f, NiQuaternion(0.6f, 0, 0.8f, 0))};
    const NiTCBRotKey akTCB[] = {NiTCBRotKey(0.0f, NiQuaternion(1, 0, 0, 0), 0.1f, 0.2f, 0.3f),
                                 NiTCBRotKey(2.0f, NiQuaternion(0, 0, 0, 1), -0.1f, -0.2f, -0.3f)};
    const NiFloatKey akFloat[] = {NiFloatKey(0.0f, 1.5f), NiFloatKey(1.0f, -2.0f)};
    const NiTangentFloatKey akFloatTan[] = {NiTangentFloatKey(0.0f, 1.0f, 2.0f, 3.0f)};
    const NiTCBFloatKey akFloatTCB[] = {NiTCBFloatKey(0.0f, 1.0f, 0.5f, 0.25f, 0.125f),
                                        NiTCBFloatKey(3.0f, 2.0f, 0, 0, 0)};
    const NiPosKey akPos[] = {NiPosKey(0.0f, NiPoint3(1, 2, 3))};
    const NiTangentPosKey akPosTan[] = {
        NiTangentPosKey(0.0f, NiPoint3(1, 2, 3), NiPoint3(4, 5, 6), NiPoint3(7, 8, 9))};
    const NiTCBPosKey akPosTCB[] = {NiTCBPosKey(0.25f, NiPoint3(1, 2, 3), 0.5f, 0.5f, 0.5f)};
    const NiColorKey akColor[] = {NiColorKey(0.0f, NiColorA(0.1f, 0.2f, 0.3f, 0.4f))};

    // Euler keys come as a single key that holds a separate float array for each axis, hence the
    // count of 1 here and in the table below.
    NiEulerRotKey* pkEuler = static_cast<NiEulerRotKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(1));
    // A nonzero order, so that losing it in the file would show.
    pkEuler->m_uiAxisOrder = 5;
    NiTCBFloatKey* pkZ = static_cast<NiTCBFloatKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB)(2));
    pkZ[0] = akFloatTCB[0];
    pkZ[1] = akFloatTCB[1];
    // The axes get different key types and counts, and Y gets none, so one key covers an empty
    // axis and two filled ones. The arrays are handed over and not freed here.
    pkEuler->SetAxis(2, pkZ, 2, NiAnimationKey::KEY_TCB);
    NiFloatKey* pkX = static_cast<NiFloatKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(1));
    pkX[0] = NiFloatKey(0.0f, 0.5f);
    pkEuler->SetAxis(0, pkX, 1, NiAnimationKey::KEY_LINEAR);

    struct Case
    {
        NiAnimationKey::KeyContent eContent;
        NiAnimationKey::KeyType eType;
        const NiAnimationKey* pkKeys;
        unsigned int uiCount;
        unsigned int uiBytes; // file bytes of the array
    };
    // Every stored field takes four bytes. Float keys take 8, 16 or 20 bytes for linear, tangent
    // and TCB, point keys 16, 40 or 28, rotation keys 20, 20 or 32, and a colour key 20.
    const Case aCases[] = {
        {NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR, akFloat, 2, 16},
        {NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TANGENT, akFloatTan, 1, 16},
        {NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB, akFloatTCB, 2, 40},
        {NiAnimationKey::POSKEY, NiAnimationKey::KEY_LINEAR, akPos, 1, 16},
        {NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT, akPosTan, 1, 40},
        {NiAnimationKey::POSKEY, NiAnimationKey::KEY_TCB, akPosTCB, 1, 28},
        {NiAnimationKey::ROTKEY, NiAnimationKey::KEY_LINEAR, akRot, 2, 40},
        {NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TANGENT, akTan, 2, 40}, // the control is not stored
        {NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TCB, akTCB, 2, 64},
        // Order, then X: count 1, type, 8 bytes; Y: count 0; Z: count 2, type, 40 bytes.
        {NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER, pkEuler, 1, 4 + 16 + 4 + 48},
        {NiAnimationKey::COLORKEY, NiAnimationKey::KEY_LINEAR, akColor, 1, 20},
    };
    for (const Case& c : aCases)
    {
        CAPTURE(static_cast<int>(c.eContent));
        CAPTURE(static_cast<int>(c.eType));
        const std::vector<unsigned char> kBytes = SaveKeys(c.eContent, c.eType, c.pkKeys, c.uiCount);
        CHECK(kBytes.size() == c.uiBytes);
        // Starts as true, so the check below needs LoadKeys to have cleared it.
        bool bFailed = true;
        NiAnimationKey* pkLoaded = LoadKeys(c.eContent, c.eType, kBytes, c.uiCount, bFailed);
        CHECK_FALSE(bFailed);
        REQUIRE(pkLoaded);
        NiAnimationKey::EqualFunction pfnEqual = NiAnimationKey::GetEqual(c.eContent, c.eType);
        for (unsigned int i = 0; i < c.uiCount; ++i)
        {
            CAPTURE(i);
            CHECK(pkLoaded->GetKeyAt(i)->m_uiSize == c.pkKeys->GetKeyAt(i)->m_uiSize);
            CHECK(pkLoaded->GetKeyAt(i)->m_fTime == c.pkKeys->GetKeyAt(i)->m_fTime);
            // The tangent and TCB arrays above were made by hand and never went through the fill
            // function, so their derived fields need not match those of loaded keys. Their stored
            // fields are covered by the byte comparison after the loop.
            if (c.eType != NiAnimationKey::KEY_TCB && c.eType != NiAnimationKey::KEY_TANGENT)
                CHECK(pfnEqual(*pkLoaded->GetKeyAt(i), *c.pkKeys->GetKeyAt(i)));
        }
        // Written again: the same bytes (derived fields are never stored).
        CHECK(SaveKeys(c.eContent, c.eType, pkLoaded, c.uiCount) == kBytes);
        NiAnimationKey::GetDelete(c.eContent, c.eType)(pkLoaded);
    }
    // A copy of an Euler key owns copies of its axes.
    NiAnimationKey* pkCopy = NiAnimationKey::GetCreate(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(1);
    NiAnimationKey::GetCopy(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(pkCopy, pkEuler);
    CHECK(NiAnimationKey::GetEqual(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(*pkCopy, *pkEuler));
    // Separate axis arrays matter for the two deletes below: with shared ones the second would
    // free memory that is already gone.
    CHECK(static_cast<NiEulerRotKey*>(pkCopy)->m_apkKeys[2] != pkEuler->m_apkKeys[2]);
    NiAnimationKey::GetDelete(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(pkCopy);
    NiAnimationKey::GetDelete(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(pkEuler);
}

TEST_CASE("key files: a point is written as three floats, a quaternion w first")
{
    StartAnimation();
    // The quaternion's parts all differ, so a changed order would show in the bytes: 0.25 is w,
    // followed by x, y and z.
    const NiRotKey kRot(0.5f, NiQuaternion(0.25f, 0.5f, 0.75f, 1.0f));
    RecordBytes kExpected;
    kExpected.F32(0.5f).F32(0.25f).F32(0.5f).F32(0.75f).F32(1.0f);
    CHECK(SaveKeys(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_LINEAR, &kRot, 1) == kExpected.m_kBytes);
    const NiTCBPosKey kPos(2.0f, NiPoint3(1, 2, 3), 0.1f, 0.2f, 0.3f);
    RecordBytes kPosBytes;
    kPosBytes.F32(2.0f).F32(1).F32(2).F32(3).F32(0.1f).F32(0.2f).F32(0.3f);
    CHECK(SaveKeys(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TCB, &kPos, 1) == kPosBytes.m_kBytes);
}

TEST_CASE("key files: damaged key arrays fail the input and give no keys")
{
    StartAnimation();
    // The count is a field of its own because it is an argument of the load and not part of the
    // bytes.
    struct Case
    {
        const char* pcWhat;
        NiAnimationKey::KeyContent eContent;
        NiAnimationKey::KeyType eType;
        unsigned int uiCount;
        RecordBytes kBytes;
    };
    std::vector<Case> kCases;
    // Three TCB rotation keys need 96 bytes and one key's 32 are there. The good first key must
    // not be handed back either.
    kCases.push_back({"rotation count larger than the bytes left", NiAnimationKey::ROTKEY,
                      NiAnimationKey::KEY_TCB, 3,
                      RecordBytes().F32(0).F32(1).F32(0).F32(0).F32(0).F32(0).F32(0).F32(0)});
    kCases.push_back({"huge count", NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT, 0xFFFFFFFFu,
                      RecordBytes().F32(0)});
    // Three empty axes follow the order, so the length is right and the order 9 is the only
    // damage.
    kCases.push_back({"Euler axis order 9", NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER, 1,
                      RecordBytes().U32(9).U32(0).U32(0).U32(0)});
    kCases.push_back({"Euler axis of an unknown float type", NiAnimationKey::ROTKEY,
                      NiAnimationKey::KEY_EULER, 1,
                      RecordBytes().U32(0).U32(1).U32(7).F32(0).F32(0).U32(0).U32(0)});
    // Type 4 is a valid rotation key type, but an axis holds float keys, and these have no Euler
    // form.
    kCases.push_back({"Euler axis of Euler keys", NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER, 1,
                      RecordBytes().U32(0).U32(1).U32(4).F32(0).F32(0).U32(0).U32(0)});
    // X and Y are empty and take only their counts. Z announces 500 linear keys, 4000 bytes, with
    // 8 left.
    kCases.push_back({"Euler axis count larger than the bytes left", NiAnimationKey::ROTKEY,
                      NiAnimationKey::KEY_EULER, 1,
                      RecordBytes().U32(0).U32(0).U32(0).U32(500).U32(1).F32(0).F32(0)});
    // Both keys are complete, each an order and three empty axes, so the failure comes from the
    // count of 2 alone.
    kCases.push_back({"Euler array of two keys", NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER, 2,
                      RecordBytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0)});
    // The X axis is complete and the Y key ends after its time, so the load fails when part of the
    // key has already been read.
    kCases.push_back({"Euler key cut short", NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER, 1,
                      RecordBytes().U32(0).U32(1).U32(1).F32(0).F32(0).U32(1).U32(1).F32(0)});
    for (const Case& c : kCases)
    {
        const std::string kWhat = c.pcWhat;
        CAPTURE(kWhat);
        // Starts as the opposite of what is expected, so the failure has to be reported by the
        // load itself.
        bool bFailed = false;
        NiAnimationKey* pkKeys = LoadKeys(c.eContent, c.eType, c.kBytes.m_kBytes, c.uiCount, bFailed);
        CHECK(bFailed);
        CHECK(pkKeys == nullptr);
    }
}
