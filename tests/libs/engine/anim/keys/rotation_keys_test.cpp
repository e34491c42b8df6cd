// Rotation keys: the hemisphere pass, spherical blending, the spline control quaternions of
// tangent and TCB keys, and Euler keys in their axis orders.
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiKeyRegistrations.h"
#include "libs/engine/anim/keys/NiRotKey.h"
#include "libs/engine/core/math/NiMath.h"

#include <doctest/doctest.h>

#include <initializer_list>

namespace
{

// Components are compared one by one, so q and -q count as different although they are the same
// rotation. Approx adds 1 to the magnitude it scales by, so the tolerance still works for
// components expected to be 0.
void CheckNear(const NiQuaternion& kActual, const NiQuaternion& kExpected, float fTolerance = 1e-5f)
{
    CHECK(kActual.m_fW == doctest::Approx(kExpected.m_fW).epsilon(fTolerance));
    CHECK(kActual.m_fX == doctest::Approx(kExpected.m_fX).epsilon(fTolerance));
    CHECK(kActual.m_fY == doctest::Approx(kExpected.m_fY).epsilon(fTolerance));
    CHECK(kActual.m_fZ == doctest::Approx(kExpected.m_fZ).epsilon(fTolerance));
}

// The angle is in radians, and the callers pass axes of unit length.
NiQuaternion AngleAxis(float fAngle, const NiPoint3& kAxis)
{
    NiQuaternion kQuat;
    kQuat.FromAngleAxis(fAngle, kAxis);
    return kQuat;
}

// Runs the pass that prepares a finished key array: sign alignment for linear keys, control
// quaternions for tangent and TCB keys. It must follow the last change to the keys and precede
// their evaluation.
void Fill(NiAnimationKey::KeyType eType, NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiAnimationKey::GetFillDerived(NiAnimationKey::ROTKEY, eType)(pkKeys, uiCount);
}

// An Euler key owning an X axis of linear keys (0 s: 0, 1 s: pi) and the given Y keys.
NiEulerRotKey* MakeEuler(unsigned int uiOrder, float fYAngle)
{
    // A rotation array in Euler form holds one key, and the time-dependent data sits in the float
    // keys of its axes.
    NiEulerRotKey* pkEuler = static_cast<NiEulerRotKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(1));
    pkEuler->m_uiAxisOrder = uiOrder;
    NiFloatKey* pkX = static_cast<NiFloatKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(2));
    pkX[0] = NiFloatKey(0.0f, 0.0f);
    pkX[1] = NiFloatKey(1.0f, kPi);
    pkEuler->SetAxis(0, pkX, 2, NiAnimationKey::KEY_LINEAR);
    // An angle of 0 leaves Y without keys, which differs from a key holding 0. Z gets no keys in
    // either case.
    if (fYAngle != 0.0f)
    {
        NiFloatKey* pkY = static_cast<NiFloatKey*>(
            NiAnimationKey::GetCreate(NiAnimationKey::FLOATKEY, NiAnimationKey::KEY_LINEAR)(1));
        // One key is enough for a constant angle, because a single key gives its value at every
        // time.
        pkY[0] = NiFloatKey(0.0f, fYAngle);
        pkEuler->SetAxis(1, pkY, 1, NiAnimationKey::KEY_LINEAR);
    }
    // The caller owns the result and frees it with the delete function for Euler rotation keys,
    // which frees the axis arrays as well.
    return pkEuler;
}

} // namespace

TEST_CASE("rotation keys: the hemisphere pass and linear blending")
{
    NiRegisterAnimationKeys();
    // Key 1 is the same rotation as key 0 with the opposite sign, and the W of key 2 lies just
    // above 1. The pass must flip the first and clamp the second.
    NiRotKey akKeys[] = {NiRotKey(0.0f, NiQuaternion(1, 0, 0, 0)), NiRotKey(1.0f, NiQuaternion(-1, 0, 0, 0)),
                         NiRotKey(2.0f, NiQuaternion(1.0000001f, 0, 0, 0))};
    Fill(NiAnimationKey::KEY_LINEAR, akKeys, 3);
    CHECK(akKeys[1].m_quat == NiQuaternion(1, 0, 0, 0));
    CHECK(akKeys[2].m_quat.m_fW == 1.0f); // clamped
    unsigned int uiCache = 0;
    for (float fTime : {0.0f, 0.3f, 1.0f, 1.5f})
    {
        CAPTURE(fTime);
        NiQuaternion kResult;
        // After the pass all three keys are equal, so the result must be the same at every time,
        // including on a key and in either segment.
        NiRotKey::Evaluate(kResult, fTime, akKeys, NiAnimationKey::KEY_LINEAR, 3, uiCache);
        // FastSlerp's one-step normalisation of a unit quaternion: 1.0214351 - 0.5325156 x 0.040934.
        CHECK(kResult.m_fW == doctest::Approx(0.999637).epsilon(1e-6));
        CHECK(kResult.m_fX == 0.0f);
        CHECK(kResult.m_fY == 0.0f);
        CHECK(kResult.m_fZ == 0.0f);
    }

    // The signs settle from the first key forwards.
    NiRotKey akFlip[] = {NiRotKey(0.0f, NiQuaternion(0, 1, 0, 0)), NiRotKey(1.0f, NiQuaternion(0, -1, 0, 0)),
                         NiRotKey(2.0f, NiQuaternion(0, 1, 0, 0))};
    // Key 1 turns to +1 first, and key 2 is then compared with that new sign and stays. Compared
    // with the old -1 it would have been flipped to -1.
    Fill(NiAnimationKey::KEY_LINEAR, akFlip, 3);
    CHECK(akFlip[1].m_quat == NiQuaternion(0, 1, 0, 0));
    CHECK(akFlip[2].m_quat == NiQuaternion(0, 1, 0, 0));

    // A quarter turn blended halfway: an eighth turn (FastSlerp's approximation).
    NiRotKey akTurn[] = {NiRotKey(0.0f, kIdentityQuaternion),
                         NiRotKey(1.0f, AngleAxis(kHalfPi, NiPoint3(0, 0, 1)))};
    Fill(NiAnimationKey::KEY_LINEAR, akTurn, 2);
    NiQuaternion kHalf;
    // uiCache comes straight from the three-key array above and is only a hint for this two-key
    // one.
    NiRotKey::Evaluate(kHalf, 0.5f, akTurn, NiAnimationKey::KEY_LINEAR, 2, uiCache);
    CheckNear(kHalf, AngleAxis(kHalfPi * 0.5f, NiPoint3(0, 0, 1)), 1e-3f);
    // Outside the keys: the end quaternions.
    NiRotKey::Evaluate(kHalf, 7.0f, akTurn, NiAnimationKey::KEY_LINEAR, 2, uiCache);
    // The end quaternion comes back unblended, so it matches the stored key exactly and not just
    // within the tolerance of a blend.
    CHECK(kHalf == akTurn[1].m_quat);
    NiRotKey::EvaluateClamped(kHalf, -1.0f, akTurn, NiAnimationKey::KEY_LINEAR, 2);
    CHECK(kHalf == kIdentityQuaternion);
}

TEST_CASE("rotation keys: tangent and TCB splines meet their keys and derive their controls")
{
    NiRegisterAnimationKeys();

    SUBCASE("two equal tangent keys: each control is its key's quaternion")
    {
        // The axis has unit length, as 0.36 + 0.64 is 1, and no component of it lines up with a
        // single coordinate axis alone.
        const NiQuaternion kQ = AngleAxis(0.7f, NiPoint3(0.6f, 0.0f, 0.8f));
        NiTangentRotKey akKeys[] = {NiTangentRotKey(0.0f, kQ), NiTangentRotKey(1.0f, kQ)};
        Fill(NiAnimationKey::KEY_TANGENT, akKeys, 2);
        CheckNear(akKeys[0].m_Control, kQ, 1e-6f);
        CheckNear(akKeys[1].m_Control, kQ, 1e-6f);
    }
    SUBCASE("squad reaches the segment's keys at s = 0 and s = 1")
    {
        // The turns go about X and then Y, so the middle key needs a control that is not simply a
        // point on one arc.
        NiTangentRotKey akTan[] = {NiTangentRotKey(0.0f, kIdentityQuaternion),
                                   NiTangentRotKey(1.0f, AngleAxis(1.0f, NiPoint3(1, 0, 0))),
                                   NiTangentRotKey(2.0f, AngleAxis(0.5f, NiPoint3(0, 1, 0)))};
        Fill(NiAnimationKey::KEY_TANGENT, akTan, 3);
        // The segments last 1 s and 2 s and the middle key has nonzero parameters. These shape the
        // curve between the keys, but it must still pass through them.
        NiTCBRotKey akTCB[] = {NiTCBRotKey(0.0f, kIdentityQuaternion, 0, 0, 0),
                               NiTCBRotKey(1.0f, AngleAxis(1.0f, NiPoint3(1, 0, 0)), 0.2f, -0.3f, 0.5f),
                               NiTCBRotKey(3.0f, AngleAxis(0.5f, NiPoint3(0, 1, 0)), 0, 0, 0)};
        Fill(NiAnimationKey::KEY_TCB, akTCB, 3);
        for (NiAnimationKey::KeyType eType : {NiAnimationKey::KEY_TANGENT, NiAnimationKey::KEY_TCB})
        {
            // The two arrays have elements of different size behind one base pointer. Indexing
            // pkKeys directly would use the wrong step, so the keys are fetched with GetKeyAt
            // below.
            const NiRotKey* pkKeys =
                eType == NiAnimationKey::KEY_TANGENT ? static_cast<const NiRotKey*>(akTan) : akTCB;
            NiAnimationKey::InterpFunction pfnInterp =
                NiAnimationKey::GetInterp(NiAnimationKey::ROTKEY, eType);
            for (unsigned int k = 0; k < 2; ++k)
            {
                const NiAnimationKey* pkKey0 = pkKeys->GetKeyAt(k);
                const NiAnimationKey* pkKey1 = pkKeys->GetKeyAt(k + 1);
                NiQuaternion kAt0, kAt1;
                // The interpolation function takes the fraction s of the segment, not a time. For
                // the TCB segment from 1 to 3 s, s = 1 therefore means 3 s.
                pfnInterp(0.0f, pkKey0, pkKey1, &kAt0);
                pfnInterp(1.0f, pkKey0, pkKey1, &kAt1);
                CheckNear(kAt0, static_cast<const NiRotKey*>(pkKey0)->m_quat, 2e-3f);
                CheckNear(kAt1, static_cast<const NiRotKey*>(pkKey1)->m_quat, 2e-3f);
            }
        }
    }
    SUBCASE("neutral TCB controls of a single-axis turn stay on that axis")
    {
        NiTCBRotKey akTCB[] = {NiTCBRotKey(0.0f, kIdentityQuaternion, 0, 0, 0),
                               NiTCBRotKey(1.0f, AngleAxis(0.6f, NiPoint3(0, 0, 1)), 0, 0, 0),
                               NiTCBRotKey(2.0f, AngleAxis(1.2f, NiPoint3(0, 0, 1)), 0, 0, 0),
                               NiTCBRotKey(3.0f, AngleAxis(1.8f, NiPoint3(0, 0, 1)), 0, 0, 0)};
        Fill(NiAnimationKey::KEY_TCB, akTCB, 4);
        // Even steps of 0.6 rad: the inner keys' controls equal the keys (no bend to make).
        for (unsigned int k = 1; k <= 2; ++k)
        {
            CheckNear(akTCB[k].m_A, akTCB[k].m_quat, 1e-5f);
            CheckNear(akTCB[k].m_B, akTCB[k].m_quat, 1e-5f);
        }
        for (const NiTCBRotKey& kKey : akTCB)
        {
            // A turn about Z has no X or Y part, so a nonzero value here would mean that the
            // control has left the axis. The loop includes the end keys.
            CHECK(kKey.m_A.m_fX == 0.0f);
            CHECK(kKey.m_B.m_fY == 0.0f);
        }
        NiQuaternion kMid;
        unsigned int uiCache = 0;
        // 1.5 s is halfway between the keys at 0.6 and 1.2 rad, and with even steps that gives 0.9
        // rad.
        NiRotKey::Evaluate(kMid, 1.5f, akTCB, NiAnimationKey::KEY_TCB, 4, uiCache);
        CheckNear(kMid, AngleAxis(0.9f, NiPoint3(0, 0, 1)), 2e-3f);
    }
}

TEST_CASE("Euler keys: axis composition in the worked orders")
{
    NiRegisterAnimationKeys();
    NiEulerRotKey* pkEuler = MakeEuler(0, 0.0f);
    NiQuaternion kResult;
    unsigned int uiCache = 0;
    // Halfway from 0 to pi the X angle is pi/2. A quaternion stores half the angle, hence pi/4 in
    // the checks.
    NiRotKey::Evaluate(kResult, 0.5f, pkEuler, NiAnimationKey::KEY_EULER, 1, uiCache);
    // pi/2 about X: (cos pi/4, sin pi/4, 0, 0) to the printed digits.
    CHECK(kResult.m_fW == doctest::Approx(0.70710678f).epsilon(1e-7));
    CHECK(kResult.m_fX == doctest::Approx(0.70710678f).epsilon(1e-7));
    CHECK(kResult.m_fY == 0.0f);
    CHECK(kResult.m_fZ == 0.0f);
    // Exact equality shows that the axes without keys do not disturb the X rotation, not even by
    // rounding.
    CHECK(kResult.m_fW == NiCos(kPi * 0.25f));
    CHECK(kResult.m_fX == NiSin(kPi * 0.25f));
    NiAnimationKey::GetDelete(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(pkEuler);

    const float fY = 0.4f;
    // X reaches pi after 1 s, so at 0.25 s it stands at pi/4.
    const NiQuaternion kX = AngleAxis(kPi * 0.25f, NiPoint3(1, 0, 0)); // X at 0.25 s
    const NiQuaternion kY = AngleAxis(fY, NiPoint3(0, 1, 0));
    // An axis without keys contributes no rotation, so the identity takes its place in each
    // product.
    const NiQuaternion kZ = kIdentityQuaternion;
    struct Case
    {
        unsigned int uiOrder;
        NiQuaternion kExpected;
    };
    // The rightmost factor acts first, so order 0 turns about X, then Y, then Z. With Z the
    // identity, orders 0, 1 and 4 come down to kY * kX and orders 2, 3 and 5 to kX * kY. Orders 6
    // to 8 use their first axis again at the end, so order 7 turns by 0.8 rad about Y.
    const Case aCases[] = {
        {0, kZ * kY * kX}, {1, kY * kZ * kX}, {2, kX * kZ * kY}, {3, kZ * kX * kY},
        {4, kY * kX * kZ}, {5, kX * kY * kZ}, {6, kX * kY * kX}, // X applied twice
        {7, kY * kZ * kY}, {8, kZ * kX * kZ},
    };
    for (const Case& c : aCases)
    {
        CAPTURE(c.uiOrder);
        // A new key is built for each order and deleted at the end of the pass, so no case sees
        // the state of another.
        pkEuler = MakeEuler(c.uiOrder, fY);
        NiRotKey::Evaluate(kResult, 0.25f, pkEuler, NiAnimationKey::KEY_EULER, 1, uiCache);
        CheckNear(kResult, c.kExpected, 1e-6f);
        NiAnimationKey::GetDelete(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_EULER)(pkEuler);
    }

    // An empty rotation array: the identity.
    NiRotKey::EvaluateClamped(kResult, 0.5f, nullptr, NiAnimationKey::KEY_LINEAR, 0);
    CHECK(kResult == NiQuaternion(1, 0, 0, 0));
}
