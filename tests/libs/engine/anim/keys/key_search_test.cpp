// The cached key search and the clamped evaluation of every category, boolean keys, and the
// array edits (insertion, range end keys, sub-range copies).
#include "libs/engine/anim/keys/NiBoolKey.h"
#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiKeyRegistrations.h"
#include "libs/engine/anim/keys/NiPosKey.h"
#include "libs/engine/anim/keys/NiRotKey.h"

#include <doctest/doctest.h>

#include <initializer_list>
#include <vector>

namespace
{

// Keys (0 s: 0), (1 s: 10), (2 s: 30).
std::vector<NiFloatKey> ThreeLinearKeys()
{
    // The two segments rise at different rates, 10 per second and then 20, so a search that picks
    // the wrong segment gives a wrong value: at 1.5 s the second segment gives 20, while the first
    // one extended would give 15.
    return {NiFloatKey(0.0f, 0.0f), NiFloatKey(1.0f, 10.0f), NiFloatKey(2.0f, 30.0f)};
}

// Whether a table entry is filled.
template <class F>
bool Has(F pfnEntry)
{
    // Comparing here hands the check macros a plain bool, and the template accepts the differing
    // function pointer types of the tables.
    return pfnEntry != nullptr;
}

} // namespace

TEST_CASE("key search: the cached search of linear float keys, with its cache and the end values")
{
    // Each test case that goes through the key tables registers first, so it can also run alone.
    // Repeating the call is harmless, because a registration happens once only.
    NiRegisterAnimationKeys();
    const std::vector<NiFloatKey> kKeys = ThreeLinearKeys();

    struct Case
    {
        float fTime;
        // The segment index the caller remembers from an earlier call. It is only a starting hint,
        // and no value of it may change the result.
        unsigned int uiCacheIn;
        float fExpected;
        // The index expected afterwards is that of the first key of the segment used. With three
        // keys it is at most 1, even for times at or after the last key.
        unsigned int uiCacheOut;
    };
    // Each value follows from value0 + s * (value1 - value0). For 1.25 s the segment starts at key
    // 1, s is 0.25, and 10 + 0.25 * 20 gives 15.
    const Case aCases[] = {
        {0.5f, 0, 5.0f, 0},    {1.0f, 0, 10.0f, 0}, // a key's own time ends the previous segment (s = 1)
        {1.5f, 0, 20.0f, 1},                        // moving forward advances the cache
        {0.5f, 1, 5.0f, 0},                         // stepping back before the cached key restarts from key 0
        {0.25f, 2, 2.5f, 0},                        // a cache left at the last key is reset as well
        {2.0f, 2, 30.0f, 1},                        // the last key's time from a cache at the last key
        {0.0f, 1, 0.0f, 0},                         // the first key's time
        {-1.0f, 1, 0.0f, 0},                        // before the first key: the first value
        {5.0f, 0, 30.0f, 1},                        // after the last key: the last value
        {1.25f, 99, 15.0f, 1},                      // a cache outside the array is harmless
    };
    for (const Case& c : aCases)
    {
        CAPTURE(c.fTime);
        CAPTURE(c.uiCacheIn);
        // Evaluate writes the index it ends on back through this argument, so each case works on
        // its own copy of the constant table entry.
        unsigned int uiCache = c.uiCacheIn;
        // Exact equality holds because these times and values are binary fractions that a float
        // stores without rounding.
        CHECK(NiFloatKey::Evaluate(c.fTime, kKeys.data(), NiAnimationKey::KEY_LINEAR, 3, uiCache) ==
              c.fExpected);
        CHECK(uiCache == c.uiCacheOut);
        // The clamped form takes no cache, so it must reach the same value from the time alone,
        // whatever index the cached call started from.
        CHECK(NiFloatKey::EvaluateClamped(c.fTime, kKeys.data(), NiAnimationKey::KEY_LINEAR, 3) ==
              c.fExpected);
    }

    // One key answers its value at every time, also before it.
    const NiFloatKey kOne(1.0f, 7.5f);
    // The three times lie before, on and after the only key. There is no second key to form a
    // segment with, so the count of 1 has to be handled before any blending.
    for (float fTime : {-3.0f, 1.0f, 4.0f})
    {
        unsigned int uiCache = 0;
        CHECK(NiFloatKey::Evaluate(fTime, &kOne, NiAnimationKey::KEY_LINEAR, 1, uiCache) == 7.5f);
    }
}

TEST_CASE("key search: no keys give the defaults of every category, other categories search alike")
{
    NiRegisterAnimationKeys();
    unsigned int uiCache = 0;
    // A count of 0 goes with a null array, so the default has to be returned before any key is
    // read.
    CHECK(NiFloatKey::EvaluateClamped(1.0f, nullptr, NiAnimationKey::KEY_LINEAR, 0) == 0.0f);
    CHECK(NiFloatKey::Evaluate(1.0f, nullptr, NiAnimationKey::KEY_TCB, 0, uiCache) == 0.0f);
    // Starting from 9s shows that the call really writes the zero default and does not just leave
    // the output as it was.
    NiPoint3 kPoint(9.0f, 9.0f, 9.0f);
    NiPosKey::EvaluateClamped(kPoint, 1.0f, nullptr, NiAnimationKey::KEY_LINEAR, 0);
    CHECK(kPoint == NiPoint3(0.0f, 0.0f, 0.0f));
    // All zeros differs from the identity expected below, so an output left untouched would fail
    // the check.
    NiQuaternion kQuat(0.0f, 0.0f, 0.0f, 0.0f);
    NiRotKey::EvaluateClamped(kQuat, 1.0f, nullptr, NiAnimationKey::KEY_TCB, 0);
    CHECK(kQuat == NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
    NiColorA kColor;
    NiColorKey::Evaluate(kColor, 1.0f, nullptr, NiAnimationKey::KEY_LINEAR, 0, uiCache);
    CHECK(kColor == NiColorA(0.0f, 0.0f, 0.0f, 1.0f));

    const NiPosKey akPos[] = {NiPosKey(0.0f, NiPoint3(0, 0, 0)), NiPosKey(2.0f, NiPoint3(2, -4, 8))};
    // uiCache is carried over from the calls above. At 0.5 s of a 2 s segment s is 0.25, which
    // scales (2, -4, 8) to (0.5, -1, 2).
    NiPosKey::Evaluate(kPoint, 0.5f, akPos, NiAnimationKey::KEY_LINEAR, 2, uiCache);
    CHECK(kPoint == NiPoint3(0.5f, -1.0f, 2.0f));
    // 3 s lies past the last key at 2 s, so the last position comes back without extrapolation.
    NiPosKey::Evaluate(kPoint, 3.0f, akPos, NiAnimationKey::KEY_LINEAR, 2, uiCache);
    CHECK(kPoint == NiPoint3(2.0f, -4.0f, 8.0f));

    const NiColorKey akColor[] = {NiColorKey(0.0f, NiColorA(0, 0, 0, 1)),
                                  NiColorKey(1.0f, NiColorA(1, 0.5f, 0, 0))};
    uiCache = 0;
    // Alpha is blended like the other channels: halfway from 1 to 0 gives 0.5, just as green goes
    // from 0 to 0.25.
    NiColorKey::Evaluate(kColor, 0.5f, akColor, NiAnimationKey::KEY_LINEAR, 2, uiCache);
    CHECK(kColor == NiColorA(0.5f, 0.25f, 0.0f, 0.5f));
    NiColorKey::Evaluate(kColor, -1.0f, akColor, NiAnimationKey::KEY_LINEAR, 2, uiCache);
    CHECK(kColor == NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_CASE("boolean keys: a step function of the last key at or before the time")
{
    // Boolean evaluation takes no key type, and this case runs it without registering any key
    // tables first.
    const NiBoolKey akKeys[] = {NiBoolKey(0.0f, true), NiBoolKey(1.0f, false)};
    struct Case
    {
        float fTime;
        bool bExpected;
    };
    // A key counts from its own time on: 1.0 s already gives false while 0.999 s still gives true.
    // Before the first key, at -1 s, the first key's value holds.
    const Case aCases[] = {{0.5f, true},  {1.0f, false}, {7.0f, false},
                           {-1.0f, true}, {0.0f, true},  {0.999f, true}};
    // This cache lives across all cases, so the times move it forward up to 7 s and then back to
    // -1 s.
    unsigned int uiCache = 0;
    for (const Case& c : aCases)
    {
        CAPTURE(c.fTime);
        CHECK(NiBoolKey::Evaluate(c.fTime, akKeys, 2, uiCache) == c.bExpected);
        // The same time is asked again from index 0. Both answers must agree, since the cache may
        // affect only the speed of the search.
        unsigned int uiFresh = 0;
        CHECK(NiBoolKey::Evaluate(c.fTime, akKeys, 2, uiFresh) == c.bExpected);
    }
    // Index 40 lies outside the two-key array and must not be used to read a key.
    unsigned int uiBad = 40;
    CHECK(NiBoolKey::Evaluate(0.5f, akKeys, 2, uiBad));
    // No keys give false, the boolean default.
    CHECK_FALSE(NiBoolKey::Evaluate(0.5f, nullptr, 0, uiCache));
    // With a count of 1 only the first key is seen, and its true holds even 5 s before it.
    CHECK(NiBoolKey::Evaluate(-5.0f, akKeys, 1, uiCache));
}

TEST_CASE("key editing: insertion, range end keys and sub-range copies")
{
    NiRegisterAnimationKeys();

    SUBCASE("inserting at an existing time changes nothing; before the first key goes to position 0")
    {
        unsigned int uiCount = 3;
        // The table lookup returns a function, which is then called with the key count. The array
        // has to come from here because the insertion below may replace it and the matching delete
        // function frees it at the end.
        NiAnimationKey* pkKeys =
            NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(3);
        const std::vector<NiFloatKey> kSource = ThreeLinearKeys();
        // The cast comes before the indexing because the elements are NiFloatKey objects. Indexing
        // through the base pointer would step by the size of the base class.
        for (unsigned int i = 0; i < 3; ++i)
            static_cast<NiFloatKey*>(pkKeys)[i] = kSource[i];
        NiAnimationKey::InsertFunction pfnInsert =
            NiAnimationKey::GetInsert(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR);
        // Insertion takes the array and its count by reference. When a key already sits at the
        // time, it returns false and must leave both as they were.
        NiAnimationKey* pkBefore = pkKeys;
        CHECK_FALSE(pfnInsert(1.0f, pkKeys, uiCount));
        CHECK(pkKeys == pkBefore);
        CHECK(uiCount == 3);

        // 99 is no valid position for three keys, so reading 0 below proves that the function
        // stored its answer.
        unsigned int uiPosition = 99;
        CHECK(NiAnimationKey::FindInsertPosition(-1.0f, pkKeys, uiCount, uiPosition));
        CHECK(uiPosition == 0);
        // Past the last key the position equals the count, 3, which is where an appended key would
        // go.
        CHECK(NiAnimationKey::FindInsertPosition(9.0f, pkKeys, uiCount, uiPosition));
        CHECK(uiPosition == 3);
        CHECK(pfnInsert(-1.0f, pkKeys, uiCount));
        REQUIRE(uiCount == 4);
        // The typed pointer is taken only after the insertion, since pkKeys may now point to a new
        // array.
        const NiFloatKey* pkTyped = static_cast<const NiFloatKey*>(pkKeys);
        CHECK(pkTyped[0].m_fTime == -1.0f);
        CHECK(pkTyped[0].m_fValue == 0.0f); // the clamped value of the old curve there
        // An inserted key must carry the size of its own class like its neighbours, because base
        // class code that walks the array cannot know the concrete type.
        CHECK(pkTyped[0].m_uiSize == sizeof(NiFloatKey));
        CHECK(pkTyped[1].m_fTime == 0.0f);
        CHECK(pkTyped[3].m_fValue == 30.0f);
        // The array now holds -1, 0, 1 and 2 s, so 1.5 s lands at index 3. Its value is read off
        // the old curve, halfway between 10 and 30, which makes 20.
        CHECK(pfnInsert(1.5f, pkKeys, uiCount));
        CHECK(static_cast<const NiFloatKey*>(pkKeys)[3].m_fValue == 20.0f);
        NiAnimationKey::GetDelete(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(pkKeys);
    }

    SUBCASE("range end keys: none on a single key at the begin, and the curve keeps its shape")
    {
        unsigned int uiCount = 1;
        NiAnimationKey* pkKeys =
            NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(1);
        static_cast<NiFloatKey*>(pkKeys)[0] = NiFloatKey(0.5f, 3.0f);
        // The only key sits exactly at the begin of the range, so nothing is added, not even at
        // the end time 1.5 s. One key already gives a constant curve.
        NiAnimationKey::AddRangeEndKeys(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR, pkKeys, uiCount,
                                        0.5f, 1.5f);
        CHECK(uiCount == 1);
        NiAnimationKey::GetDelete(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(pkKeys);

        // Both types go through the same steps, but the key class differs, so creation, filling
        // and deletion must all use the same eType.
        for (NiAnimationKey::KeyType eType : {NiAnimationKey::KEY_LINEAR, NiAnimationKey::KEY_TANGENT})
        {
            CAPTURE(static_cast<int>(eType));
            uiCount = 2;
            pkKeys = NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, eType)(2);
            if (eType == NiAnimationKey::KEY_LINEAR)
            {
                static_cast<NiFloatKey*>(pkKeys)[0] = NiFloatKey(0.0f, 1.0f);
                static_cast<NiFloatKey*>(pkKeys)[1] = NiFloatKey(2.0f, 5.0f);
            }
            else
            {
                static_cast<NiTangentFloatKey*>(pkKeys)[0] = NiTangentFloatKey(0.0f, 1.0f, 0.0f, 3.0f);
                static_cast<NiTangentFloatKey*>(pkKeys)[1] = NiTangentFloatKey(2.0f, 5.0f, -2.0f, 0.0f);
            }
            // Nine samples from 0 to 2 s, a quarter second apart, record the curve before the
            // edit. Samples 2 and 6 fall on the new keys at 0.5 and 1.5 s.
            std::vector<float> kBefore;
            for (int i = 0; i <= 8; ++i)
                kBefore.push_back(NiFloatKey::EvaluateClamped(0.25f * i, pkKeys, eType, uiCount));
            NiAnimationKey::AddRangeEndKeys(NiAnimationKey::FLOATKEY, eType, pkKeys, uiCount, 0.5f, 1.5f);
            // The count has to be right before keys 1 and 2 are read, so a failure stops the test
            // here.
            REQUIRE(uiCount == 4);
            // GetKeyAt finds the key without a cast to its class, so these two checks serve linear
            // and tangent keys alike.
            CHECK(pkKeys->GetKeyAt(1)->m_fTime == 0.5f);
            CHECK(pkKeys->GetKeyAt(2)->m_fTime == 1.5f);
            for (int i = 0; i <= 8; ++i)
            {
                CAPTURE(i);
                // Splitting a segment may change the last bits of a value, so the samples are
                // compared with a small tolerance.
                CHECK(NiFloatKey::EvaluateClamped(0.25f * i, pkKeys, eType, uiCount) ==
                      doctest::Approx(kBefore[i]).epsilon(1e-5));
            }
            NiAnimationKey::GetDelete(NiAnimationKey::FLOATKEY, eType)(pkKeys);
        }
    }

    SUBCASE("a sub-range copy keeps the keys inside and re-times them from 0")
    {
        const NiPosKey akKeys[] = {NiPosKey(0.0f, NiPoint3(0, 0, 0)), NiPosKey(1.0f, NiPoint3(1, 0, 0)),
                                   NiPosKey(1.5f, NiPoint3(2, 0, 0)), NiPosKey(2.0f, NiPoint3(3, 0, 0)),
                                   NiPosKey(3.0f, NiPoint3(4, 0, 0))};
        NiAnimationKey* pkCopy = nullptr;
        unsigned int uiCopyCount = 0;
        // Both ends of the range count as inside: of 0, 1, 1.5, 2 and 3 s the middle three stay,
        // and taking off the start time 1 s gives 0, 0.5 and 1.
        NiAnimationKey::CopyKeySubrange(NiAnimationKey::POSKEY, NiAnimationKey::KEY_LINEAR, akKeys, 5, 1.0f,
                                        2.0f, pkCopy, uiCopyCount);
        REQUIRE(uiCopyCount == 3);
        const NiPosKey* pkTyped = static_cast<const NiPosKey*>(pkCopy);
        CHECK(pkTyped[0].m_fTime == 0.0f);
        CHECK(pkTyped[1].m_fTime == 0.5f);
        CHECK(pkTyped[2].m_fTime == 1.0f);
        CHECK(pkTyped[2].m_Pos == NiPoint3(3, 0, 0));
        CHECK(pkTyped[1].m_uiSize == sizeof(NiPosKey));
        // The copy is an array of its own that the caller must delete. That has to happen before
        // pkCopy is overwritten by the next call.
        NiAnimationKey::GetDelete(NiAnimationKey::POSKEY, NiAnimationKey::KEY_LINEAR)(pkCopy);

        // The range starts after the last key at 3 s. The outputs still hold the earlier address
        // and the count 3, so the checks show that an empty result resets both.
        NiAnimationKey::CopyKeySubrange(NiAnimationKey::POSKEY, NiAnimationKey::KEY_LINEAR, akKeys, 5, 3.5f,
                                        4.0f, pkCopy, uiCopyCount);
        CHECK(pkCopy == nullptr);
        CHECK(uiCopyCount == 0);
    }

    SUBCASE("Euler keys insert into their keyed axes, and their arrays free their axes")
    {
        NiAnimationKey* pkKeys = nullptr;
        unsigned int uiCount = 0;
        NiAnimationKey::InsertFunction pfnInsert =
            NiAnimationKey::GetInsert(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER);
        CHECK_FALSE(pfnInsert(0.0f, pkKeys, uiCount)); // an empty Euler key is made, no axis has keys
        REQUIRE(uiCount == 1);
        // This pointer is used again after the later insertion and range calls. That relies on
        // them growing the axis arrays while the Euler key itself stays where it is.
        NiEulerRotKey* pkEuler = static_cast<NiEulerRotKey*>(pkKeys);
        NiFloatKey* pkAxis = static_cast<NiFloatKey*>(
            NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(2));
        pkAxis[0] = NiFloatKey(0.0f, 0.0f);
        pkAxis[1] = NiFloatKey(2.0f, 1.0f);
        // The axis array now belongs to the Euler key and must not be deleted on its own. Axes 0
        // and 2 stay without keys.
        pkEuler->SetAxis(1, pkAxis, 2, NiAnimationKey::KEY_LINEAR);
        // This time an axis with keys exists, so the call returns true. Axis 1 gets a key halfway
        // between 0 and 1, hence the value 0.5.
        CHECK(pfnInsert(1.0f, pkKeys, uiCount));
        CHECK(pkEuler->m_auiNumKeys[1] == 3);
        CHECK(pkEuler->m_apkKeys[1][1].m_fValue == 0.5f);
        // Axis 1 held 0, 1 and 2 s. The range ends add 0.5 and 1.5 s, which makes five keys.
        NiAnimationKey::AddRangeEndKeys(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER, pkKeys, uiCount,
                                        0.5f, 1.5f);
        CHECK(pkEuler->m_auiNumKeys[1] == 5);

        NiAnimationKey* pkSub = nullptr;
        unsigned int uiSubCount = 0;
        NiAnimationKey::CopyKeySubrange(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER, pkKeys, uiCount,
                                        1.0f, 2.0f, pkSub, uiSubCount);
        // The returned count is that of Euler keys and stays 1. The keys within the range are
        // counted per axis in m_auiNumKeys.
        REQUIRE(uiSubCount == 1);
        const NiEulerRotKey* pkSubEuler = static_cast<const NiEulerRotKey*>(pkSub);
        CHECK(pkSubEuler->m_auiNumKeys[0] == 0);
        CHECK(pkSubEuler->m_auiNumKeys[1] == 3); // 1, 1.5, 2 re-timed to 0, 0.5, 1
        CHECK(pkSubEuler->m_apkKeys[1][2].m_fTime == 1.0f);
        // Deleting frees the axes too (the sanitizer's leak check watches this).
        NiAnimationKey::GetDelete(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(pkSub);
        NiAnimationKey::GetDelete(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(pkKeys);
    }
}

TEST_CASE("key tables: every registered entry is filled, the others stay empty")
{
    NiRegisterAnimationKeys();
    CHECK(RegisterFloatKeysLinear() == 0); // registered once only
    // An index is content * 5 + type, so 13 stands for content 2 and type 3. The indices 4, 9, 17,
    // 18 and 19 are not in the list and must be empty.
    const unsigned int auiRegistered[] = {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16};
    // Four contents with five types each make 20 entries.
    for (unsigned int uiIndex = 0; uiIndex < 20; ++uiIndex)
    {
        CAPTURE(uiIndex);
        const NiAnimationKey::KeyContent eContent = static_cast<NiAnimationKey::KeyContent>(uiIndex / 5);
        const NiAnimationKey::KeyType eType = static_cast<NiAnimationKey::KeyType>(uiIndex % 5);
        bool bRegistered = false;
        for (unsigned int ui : auiRegistered)
            bRegistered = bRegistered || ui == uiIndex;
        // Comparing with bRegistered checks both directions: an entry filled by mistake fails just
        // like an empty one that should be filled.
        CHECK((NiAnimationKey::GetLoad(eContent, eType) != nullptr) == bRegistered);
        CHECK((NiAnimationKey::GetEqual(eContent, eType) != nullptr) == bRegistered);
    }
    // Point keys alone have derivatives; the none entries have no insertion.
    CHECK(Has(NiAnimationKey::GetFirstDerivative(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TCB)));
    CHECK_FALSE(Has(NiAnimationKey::GetFirstDerivative(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB)));
    CHECK_FALSE(Has(NiAnimationKey::GetInsert(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_NONE)));
    // The create function for the none type exists and can be called, but it yields no array even
    // when asked for four keys.
    CHECK(NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_NONE)(4) == nullptr);
    // Type 7 is outside the five types. The getter must answer with null, as a plain content * 5 +
    // type index would land in the entries of another content.
    CHECK_FALSE(
        Has(NiAnimationKey::GetLoad(NiAnimationKey::FLOATKEY, static_cast<NiAnimationKey::KeyType>(7))));
}
