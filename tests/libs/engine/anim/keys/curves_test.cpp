// Float, point and colour curves: Hermite and TCB values and tangents, point derivatives, the
// sampled curvature, the curve frame, and the tangent split on insertion.
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiKeyRegistrations.h"
#include "libs/engine/anim/keys/NiPosKey.h"

#include <doctest/doctest.h>

#include <initializer_list>

#include <vector>

namespace
{

// Looks the function up by content and type, so NiRegisterAnimationKeys must have run. The derived
// fields are written into the caller's array.
void Fill(NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType, NiAnimationKey* pkKeys,
          unsigned int uiCount)
{
    NiAnimationKey::GetFillDerived(eContent, eType)(pkKeys, uiCount);
}

// fS is the position within the segment, 0 at the first key and 1 at the second, not a time. The
// start value -99 lets a function that writes no result fail the check.
float Interp(NiAnimationKey::KeyType eType, float fS, const NiAnimationKey* pkKey0,
             const NiAnimationKey* pkKey1)
{
    float fValue = -99.0f;
    NiAnimationKey::GetInterp(NiAnimationKey::FLOATKEY, eType)(fS, pkKey0, pkKey1, &fValue);
    return fValue;
}

} // namespace

TEST_CASE("float curves: linear and Hermite values at the worked parameters")
{
    NiRegisterAnimationKeys();
    // A quarter of the way from 2 to 6 is 2 + 0.25 * 4 = 3.
    const NiFloatKey akLinear[] = {NiFloatKey(0.0f, 2.0f), NiFloatKey(1.0f, 6.0f)};
    const NiTangentFloatKey akEase[] = {NiTangentFloatKey(0.0f, 0.0f, 0.0f, 0.0f),
                                        NiTangentFloatKey(1.0f, 1.0f, 0.0f, 0.0f)};
    // A segment uses the outgoing tangent of its left key, 2, and the incoming one of its right
    // key, -1. The two outer tangents are zero and play no part.
    const NiTangentFloatKey akSteep[] = {NiTangentFloatKey(0.0f, 0.0f, 0.0f, 2.0f),
                                         NiTangentFloatKey(1.0f, 1.0f, -1.0f, 0.0f)};
    struct Case
    {
        NiAnimationKey::KeyType eType;
        const NiAnimationKey* pkKeys;
        float fS;
        float fExpected;
    };
    const Case aCases[] = {
        {NiAnimationKey::KEY_LINEAR, akLinear, 0.25f, 3.0f},
        {NiAnimationKey::KEY_LINEAR, akLinear, 1.0f, 6.0f},
        {NiAnimationKey::KEY_TANGENT, akEase, 0.5f, 0.5f},
        {NiAnimationKey::KEY_TANGENT, akEase, 0.25f, 0.15625f}, // 3s^2 - 2s^3
        {NiAnimationKey::KEY_TANGENT, akEase, 0.0f, 0.0f},
        {NiAnimationKey::KEY_TANGENT, akEase, 1.0f, 1.0f},
        // P0 + s(T0 + s((3D - 2T0 - T1) + s(T0 + T1 - 2D))) with D 1, T0 2, T1 -1: s = 0.5 gives 0.875.
        {NiAnimationKey::KEY_TANGENT, akSteep, 0.5f, 0.875f},
    };
    for (const Case& c : aCases)
    {
        CAPTURE(c.fS);
        CAPTURE(static_cast<int>(c.eType));
        // The table mixes key classes behind base pointers, so the second key is reached with
        // GetKeyAt instead of an index. The expected numbers are exact in binary (0.15625 is
        // 5/32), which allows a comparison without tolerance.
        CHECK(Interp(c.eType, c.fS, c.pkKeys, c.pkKeys->GetKeyAt(1)) == c.fExpected);
    }
}

TEST_CASE("TCB tangents: neutral, evenly spaced, tension 1 and continuity 1")
{
    NiRegisterAnimationKeys();

    SUBCASE("two neutral keys give D on both sides and a straight line")
    {
        NiTCBFloatKey akKeys[] = {NiTCBFloatKey(0.0f, 1.0f, 0, 0, 0), NiTCBFloatKey(2.0f, 5.0f, 0, 0, 0)};
        Fill(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB, akKeys, 2);
        for (const NiTCBFloatKey& kKey : akKeys)
        {
            // The keys are 2 s apart, yet the tangent is 5 - 1 = 4 and not 2: tangents are
            // measured per segment, not per second.
            CHECK(kKey.m_fDS == 4.0f);
            CHECK(kKey.m_fDD == 4.0f);
        }
        for (float fS : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            CHECK(Interp(NiAnimationKey::KEY_TCB, fS, &akKeys[0], &akKeys[1]) == 1.0f + 4.0f * fS);
        // A loaded TCB array evaluates through its derived tangents.
        unsigned int uiCache = 0;
        // Evaluate takes a time, not a segment position: 1 s lies halfway between 0 and 2 s, so
        // the result is 1 + 4 * 0.5 = 3.
        CHECK(NiFloatKey::Evaluate(1.0f, akKeys, NiAnimationKey::KEY_TCB, 2, uiCache) == 3.0f);
    }
    SUBCASE("evenly spaced neutral keys: inner tangents are half the neighbours' difference")
    {
        NiTCBPosKey akKeys[] = {
            NiTCBPosKey(0.0f, NiPoint3(0, 0, 0), 0, 0, 0), NiTCBPosKey(1.0f, NiPoint3(1, 2, 0), 0, 0, 0),
            NiTCBPosKey(2.0f, NiPoint3(4, 2, 1), 0, 0, 0), NiTCBPosKey(3.0f, NiPoint3(5, 0, 3), 0, 0, 0)};
        Fill(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TCB, akKeys, 4);
        // Half of (4, 2, 1) - (0, 0, 0). With even spacing and neutral parameters both sides of a
        // key get the same tangent. The key after it has half of (5, 0, 3) - (1, 2, 0).
        CHECK(akKeys[1].m_DS == NiPoint3(2.0f, 1.0f, 0.5f));
        CHECK(akKeys[1].m_DD == NiPoint3(2.0f, 1.0f, 0.5f));
        CHECK(akKeys[2].m_DS == NiPoint3(2.0f, -1.0f, 1.5f));
        CHECK(akKeys[2].m_DD == NiPoint3(2.0f, -1.0f, 1.5f));
        // The ends reflect their neighbour: D of the end segment.
        CHECK(akKeys[0].m_DD == NiPoint3(1.0f, 2.0f, 0.0f));
        CHECK(akKeys[3].m_DS == NiPoint3(1.0f, -2.0f, 2.0f));
        // The cubic passes through the keys.
        unsigned int uiCache = 0;
        NiPoint3 kValue;
        NiPosKey::Evaluate(kValue, 2.0f, akKeys, NiAnimationKey::KEY_TCB, 4, uiCache);
        CHECK(kValue == NiPoint3(4, 2, 1));
    }
    SUBCASE("tension 1 gives zero tangents; continuity 1 follows the other side's difference")
    {
        // Intervals 1 then 3, values 0, 2, 10 (Din 2, Dout 8).
        NiTCBFloatKey akTense[] = {NiTCBFloatKey(0.0f, 0.0f, 0, 0, 0), NiTCBFloatKey(1.0f, 2.0f, 1.0f, 0, 0),
                                   NiTCBFloatKey(4.0f, 10.0f, 0, 0, 0)};
        Fill(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB, akTense, 3);
        // Both tangents carry the factor 1 - tension, which is 0 here whatever the neighbours'
        // values and distances are.
        CHECK(akTense[1].m_fDS == 0.0f);
        CHECK(akTense[1].m_fDD == 0.0f);

        const float fTension = 0.5f;
        // The uneven intervals, 1 and 3, are needed: with equal ones the check could not tell the
        // weight dp / (dp + dn) from dn / (dp + dn).
        NiTCBFloatKey akCont[] = {NiTCBFloatKey(0.0f, 0.0f, 0, 0, 0),
                                  NiTCBFloatKey(1.0f, 2.0f, fTension, 1.0f, 0),
                                  NiTCBFloatKey(4.0f, 10.0f, 0, 0, 0)};
        Fill(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB, akCont, 3);
        // DS = 2(1 - ten) Dout dp / (dp + dn) = 2 * 0.5 * 8 * 1/4; DD = 2(1 - ten) Din dn / (dp + dn).
        CHECK(akCont[1].m_fDS == 2.0f);
        // 2 * 0.5 * 2 * 3/4 = 1.5. The outgoing tangent comes from the incoming difference 2, just
        // as the incoming one came from the outgoing difference 8.
        CHECK(akCont[1].m_fDD == 1.5f);
    }
    SUBCASE("a single TCB key computes nothing; keys sharing one time stay finite")
    {
        NiTCBPosKey kOne(0.0f, NiPoint3(1, 1, 1), 0, 0, 0);
        // One key has no neighbour to take a difference from. The value 7 is a marker that must
        // still be there after the call.
        kOne.m_DS = NiPoint3(7, 7, 7);
        Fill(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TCB, &kOne, 1);
        CHECK(kOne.m_DS == NiPoint3(7, 7, 7));

        NiTCBFloatKey akSame[] = {NiTCBFloatKey(1.0f, 0.0f, 0, 0, 0), NiTCBFloatKey(1.0f, 1.0f, 0, 0, 0),
                                  NiTCBFloatKey(1.0f, 3.0f, 0, 0, 0)};
        Fill(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_TCB, akSame, 3);
        // With all times equal dp + dn is 0 and cannot be divided by. The expected value is the
        // one for even spacing, half of 3 - 0.
        CHECK(akSame[1].m_fDS == 1.5f);
        unsigned int uiCache = 0;
        // The segment has no length either, so the position within it cannot be computed by
        // division; the first key's value, 0, is expected.
        CHECK(NiFloatKey::Evaluate(1.0f, akSame, NiAnimationKey::KEY_TCB, 3, uiCache) == 0.0f);
    }
}

TEST_CASE("point curves: derivatives, maximum curvature and the curve frame")
{
    NiRegisterAnimationKeys();
    NiPoint3 kD1;
    const NiPosKey akLine[] = {NiPosKey(0.0f, NiPoint3(0, 0, 0)), NiPosKey(1.0f, NiPoint3(2, 0, 0))};
    for (float fS : {0.0f, 0.3f, 1.0f})
    {
        // The derivative is taken by segment position, so for a linear segment it is the
        // difference of the two points wherever it is sampled.
        NiAnimationKey::GetFirstDerivative(NiAnimationKey::POSKEY,
                                           NiAnimationKey::KEY_LINEAR)(fS, &akLine[0], &akLine[1], kD1);
        CHECK(kD1 == NiPoint3(2, 0, 0));
    }
    CHECK(NiAnimationKey::GetMaxCurvature(NiAnimationKey::POSKEY, NiAnimationKey::KEY_LINEAR)(akLine, 2) ==
          0.0f);

    // Collinear tangent keys with tangents along the line: no curvature.
    NiTangentPosKey akStraight[] = {
        NiTangentPosKey(0.0f, NiPoint3(0, 0, 0), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)),
        NiTangentPosKey(1.0f, NiPoint3(0, 0, 1), NiPoint3(0, 0, 2), NiPoint3(0, 0, 2)),
        NiTangentPosKey(2.0f, NiPoint3(0, 0, 3), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1))};
    // Arrays made by hand go through Fill before they are used, as the tangent keys below do too.
    Fill(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT, akStraight, 3);
    CHECK(NiAnimationKey::GetMaxCurvature(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT)(akStraight,
                                                                                               3) == 0.0f);
    // Two calls on the same array: with a count of 1 there is no segment to sample, and the result
    // is 0 as well.
    CHECK(NiAnimationKey::GetMaxCurvature(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT)(akStraight,
                                                                                               1) == 0.0f);

    NiPoint3 kT, kN, kB;
    float fCurvature = -1.0f;
    NiPosKey::CurveFrame(0.5f, &akStraight[0], &akStraight[1], NiAnimationKey::KEY_TANGENT, kT, kN, kB,
                         fCurvature);
    CHECK(fCurvature == 0.0f);
    CHECK(kT == NiPoint3(0, 0, 1));
    // A straight line has no bend to give the normal a direction, so a fixed choice perpendicular
    // to the tangent is expected. The three vectors stay right-handed: (0, 0, 1) x (0, -1, 0) =
    // (1, 0, 0).
    CHECK(kN == NiPoint3(0, -1, 0));
    CHECK(kB == NiPoint3(1, 0, 0));

    // A bend from (1, 0, 0) to (0, 1, 0) with tangents of length pi/2: at s = 0.5 D1 = (-1.1073, 1.1073, 0)
    // and D2 = (-1.5708, -1.5708, 0), so the curvature is 3.4788 / 2.4523 and the normal points
    // inwards; the sharpest samples are the ends (4.4900 / 2.4674).
    NiTangentPosKey akArc[] = {
        NiTangentPosKey(0.0f, NiPoint3(1, 0, 0), NiPoint3(0, 1.5708f, 0), NiPoint3(0, 1.5708f, 0)),
        NiTangentPosKey(1.0f, NiPoint3(0, 1, 0), NiPoint3(-1.5708f, 0, 0), NiPoint3(-1.5708f, 0, 0))};
    Fill(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT, akArc, 2);
    NiPosKey::CurveFrame(0.5f, &akArc[0], &akArc[1], NiAnimationKey::KEY_TANGENT, kT, kN, kB, fCurvature);
    CHECK(fCurvature == doctest::Approx(1.4186f).epsilon(1e-3));
    // The normal points towards the origin, the inner side of the bend. Together with the tangent
    // (-0.7071, 0.7071, 0) it gives the binormal (0, 0, 1).
    CHECK(kN.x == doctest::Approx(-0.7071f).epsilon(0.01));
    CHECK(kN.y == doctest::Approx(-0.7071f).epsilon(0.01));
    CHECK(kB.z == doctest::Approx(1.0f).epsilon(0.01));
    CHECK(NiAnimationKey::GetMaxCurvature(NiAnimationKey::POSKEY, NiAnimationKey::KEY_TANGENT)(akArc, 2) ==
          doctest::Approx(1.8197f).epsilon(1e-3));

    // Standing still: no direction, an empty frame.
    const NiPosKey akStill[] = {NiPosKey(0.0f, NiPoint3(1, 1, 1)), NiPosKey(1.0f, NiPoint3(1, 1, 1))};
    // The outputs still hold the arc's values here, so the zeros below prove that the call writes
    // them even when the curve has no direction.
    NiPosKey::CurveFrame(0.5f, &akStill[0], &akStill[1], NiAnimationKey::KEY_LINEAR, kT, kN, kB, fCurvature);
    CHECK(kT == NiPoint3(0, 0, 0));
    CHECK(fCurvature == 0.0f);
}

TEST_CASE("tangent split: inserting into a tangent segment keeps the curve's shape")
{
    NiRegisterAnimationKeys();
    for (NiAnimationKey::KeyContent eContent : {NiAnimationKey::FLOATKEY, NiAnimationKey::POSKEY})
    {
        CAPTURE(static_cast<int>(eContent));
        unsigned int uiCount = 2;
        NiAnimationKey* pkKeys = NiAnimationKey::GetCreate(eContent, NiAnimationKey::KEY_TANGENT)(2);
        if (eContent == NiAnimationKey::FLOATKEY)
        {
            // Only the tangents inside the segment are nonzero. Halfway, at 2 s, they lift the
            // curve to (1 + 2) / 2 + (3 + 4) / 8 = 2.375, so a new key placed on the straight
            // line, at 1.5, would be noticed.
            static_cast<NiTangentFloatKey*>(pkKeys)[0] = NiTangentFloatKey(1.0f, 1.0f, 0.0f, 3.0f);
            static_cast<NiTangentFloatKey*>(pkKeys)[1] = NiTangentFloatKey(3.0f, 2.0f, -4.0f, 0.0f);
        }
        else
        {
            static_cast<NiTangentPosKey*>(pkKeys)[0] =
                NiTangentPosKey(1.0f, NiPoint3(1, 0, 0), NiPoint3(), NiPoint3(3, 1, 0));
            static_cast<NiTangentPosKey*>(pkKeys)[1] =
                NiTangentPosKey(3.0f, NiPoint3(2, 1, -1), NiPoint3(-4, 0, 2), NiPoint3());
        }
        Fill(eContent, NiAnimationKey::KEY_TANGENT, pkKeys, 2);
        // Captured by reference on purpose: the insertion changes pkKeys and uiCount, and the same
        // function has to read the new array afterwards. A float result travels in x, so both
        // contents share the checks below.
        auto Value = [&](float fTime)
        {
            if (eContent == NiAnimationKey::FLOATKEY)
                return NiPoint3(
                    NiFloatKey::EvaluateClamped(fTime, pkKeys, NiAnimationKey::KEY_TANGENT, uiCount), 0, 0);
            NiPoint3 kValue;
            NiPosKey::EvaluateClamped(kValue, fTime, pkKeys, NiAnimationKey::KEY_TANGENT, uiCount);
            return kValue;
        };
        std::vector<NiPoint3> kBefore;
        // The time of the split itself and two times on each side of it. The values have to be
        // taken before the insertion, as they are the only record of the old curve.
        const float afTimes[] = {1.5f, 2.0f, 2.5f, 1.25f, 2.75f};
        for (float fTime : afTimes)
            kBefore.push_back(Value(fTime));
        // Each half now runs through its own positions from 0 to 1, so the old tangents no longer
        // fit and the split has to work out new ones for the old key, the new key and the one
        // after.
        REQUIRE(NiAnimationKey::GetInsert(eContent, NiAnimationKey::KEY_TANGENT)(2.0f, pkKeys, uiCount));
        REQUIRE(uiCount == 3);
        for (unsigned int i = 0; i < 5; ++i)
        {
            CAPTURE(afTimes[i]);
            const NiPoint3 kAfter = Value(afTimes[i]);
            CHECK(kAfter.x == doctest::Approx(kBefore[i].x).epsilon(1e-5));
            CHECK(kAfter.y == doctest::Approx(kBefore[i].y).epsilon(1e-5));
            CHECK(kAfter.z == doctest::Approx(kBefore[i].z).epsilon(1e-5));
        }
        // A key after the last gets zero tangents and leaves the neighbours alone.
        REQUIRE(NiAnimationKey::GetInsert(eContent, NiAnimationKey::KEY_TANGENT)(4.0f, pkKeys, uiCount));
        if (eContent == NiAnimationKey::FLOATKEY)
        {
            const NiTangentFloatKey* pkTyped = static_cast<const NiTangentFloatKey*>(pkKeys);
            CHECK(pkTyped[3].m_fInTan == 0.0f);
            CHECK(pkTyped[3].m_fOutTan == 0.0f);
            CHECK(pkTyped[3].m_fValue == 2.0f);
            CHECK(pkTyped[2].m_fOutTan == 0.0f);
        }
        // Frees the array that the insertions left in pkKeys, through the same table that created
        // the first one.
        NiAnimationKey::GetDelete(eContent, NiAnimationKey::KEY_TANGENT)(pkKeys);
    }
}
