/*
 * Checks the engine's maths types and functions against known values, double-precision references
 * and identities such as a matrix times its inverse. Small comparison helpers come first: an
 * absolute tolerance for results that carry rounding, and a distance in float steps for the scalar
 * functions. Where the tests use plain equality, the result has to be exact. The later tests build
 * on the conventions fixed by the matrix test, above all the direction in which a rotation turns a
 * vector. The last one writes values to a memory stream and reads them back in the same order.
 */
#include <doctest/doctest.h>

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/math/NiQuaternion.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The tolerance is absolute, not relative. A NaN on either side gives false, since the comparison
// with it fails.
bool Near(float a, float b, float fEps = 1e-5f)
{
    return std::fabs(a - b) <= fEps;
}

// Each component is compared by itself, so the distance between two accepted points can be a
// little over fEps.
bool Near(const NiPoint3& a, const NiPoint3& b, float fEps = 1e-5f)
{
    return Near(a.x, b.x, fEps) && Near(a.y, b.y, fEps) && Near(a.z, b.z, fEps);
}

bool Near(const NiMatrix3& a, const NiMatrix3& b, float fEps = 1e-5f)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!Near(a.GetEntry(r, c), b.GetEntry(r, c), fEps))
                return false;
    return true;
}

// q and -q are the same rotation but differ here, so a caller whose sign is arbitrary has to align
// it first.
bool Near(const NiQuaternion& a, const NiQuaternion& b, float fEps = 1e-5f)
{
    return Near(a.m_fW, b.m_fW, fEps) && Near(a.m_fX, b.m_fX, fEps) && Near(a.m_fY, b.m_fY, fEps) &&
           Near(a.m_fZ, b.m_fZ, fEps);
}

// The axis is taken by value and normalised in the copy, which lets the tests pass directions such
// as (1, 2, 2).
NiQuaternion AxisAngle(float fAngle, NiPoint3 kAxis)
{
    kAxis.Normalize();
    NiQuaternion q;
    q.FromAngleAxis(fAngle, kAxis);
    return q;
}
// Distance in representable floats between two values.
int Ulps(float a, float b)
{
    // For floats of one sign, neighbouring values have neighbouring bit patterns, so subtracting
    // the patterns counts the steps between them. memcpy reads the bits without breaking the
    // aliasing rules.
    int32_t ia, ib;
    memcpy(&ia, &a, 4);
    memcpy(&ib, &b, 4);
    // With different signs, the steps from each value down to zero are added. 0.0 and -0.0 are 0
    // apart, and the smallest positive and negative floats are 2 apart.
    if ((ia < 0) != (ib < 0))
        return (ia & 0x7FFFFFFF) + (ib & 0x7FFFFFFF); // across zero
    return ia > ib ? ia - ib : ib - ia;
}
} // namespace

TEST_SUITE("engine core")
{
    TEST_CASE("maths constants")
    {
        CHECK(kPi == static_cast<float>(4.0 * std::atan(1.0)));
        CHECK(kHalfPi == kPi * 0.5f);
        CHECK(kTwoPi == kPi + kPi);
        CHECK(kIdentityMatrix * NiPoint3(1, 2, 3) == NiPoint3(1, 2, 3));
        // A default matrix is all zeros, not the identity; a default NiTransform, checked further
        // down, does start with the identity.
        CHECK(kZeroMatrix == NiMatrix3());
        CHECK(kIdentityQuaternion == NiQuaternion(1, 0, 0, 0));
    }

    TEST_CASE("trigonometry: within a unit in the last place, exact at the fixed points")
    {
        int iWorstSin = 0, iWorstCos = 0, iWorstACos = 0;
        // Angles far beyond a turn, both signs, and the quadrant edges near multiples of pi / 2.
        for (int i = -200000; i <= 200000; ++i)
        {
            // The sweep reaches about 274 radians either way, more than 43 full turns, so the
            // reduction of large angles is tested too.
            float fAngle = i * 0.00137f;
            // The reference takes the rounded float, not i * 0.00137, so the rounding of the input
            // is not counted as an error of the function.
            double dAngle = fAngle;
            iWorstSin = std::max(iWorstSin, Ulps(NiSin(fAngle), static_cast<float>(std::sin(dAngle))));
            iWorstCos = std::max(iWorstCos, Ulps(NiCos(fAngle), static_cast<float>(std::cos(dAngle))));
        }
        for (int i = -100000; i <= 100000; ++i)
        {
            float fValue = i * 1e-5f;
            iWorstACos =
                std::max(iWorstACos, Ulps(NiACos(fValue), static_cast<float>(std::acos(double(fValue)))));
        }
        CHECK(iWorstSin <= 1);
        CHECK(iWorstCos <= 1);
        CHECK(iWorstACos <= 1);
        // 1e7 is below 2^24 and so exact as a float, which makes both sides work on the same
        // angle. One more step of error is allowed this far out.
        CHECK(Ulps(NiSin(1e7f), static_cast<float>(std::sin(1e7))) <= 2);

        CHECK(NiSin(0.0f) == 0.0f);
        CHECK(NiCos(0.0f) == 1.0f);
        // The symmetry must hold bit for bit, not just within the tolerance.
        CHECK(NiSin(-0.5f) == -NiSin(0.5f));
        CHECK(NiCos(-2.5f) == NiCos(2.5f));
        CHECK(NiACos(1.0f) == 0.0f);
        // Values outside -1 to 1 are clamped to the nearer end, where std::acos would give NaN. A
        // dot product of unit vectors that rounds to just above 1 thus still yields an angle.
        CHECK(NiACos(1.5f) == 0.0f);
        CHECK(NiACos(-1.0f) == kPi);
        CHECK(NiACos(-7.0f) == kPi);
        CHECK(NiACos(0.0f) == kHalfPi);
        CHECK(std::isnan(NiSin(INFINITY)));
    }

    TEST_CASE("arc tangent of two values: the table of angles, every quadrant and the edges")
    {
        // Expected values are the floats nearest the exact angles.
        struct Row
        {
            // The order is y, then x, as in the call.
            float y, x;
            double angle;
        };
        const double kPiD = 3.14159265358979323846;
        // The rows with 1e-30 put the ratio of y to x near both extremes: a tiny angle must
        // survive as 1e-30 and not become 0, and a huge ratio must settle at pi / 2. Both
        // arguments zero give 0.
        const Row kTable[] = {
            {0.0f, 1.0f, 0.0},
            {1.0f, 1.0f, kPiD / 4},
            {1.0f, 0.0f, kPiD / 2},
            {1.0f, -1.0f, 3 * kPiD / 4},
            {0.0f, -1.0f, kPiD},
            {-1.0f, -1.0f, -3 * kPiD / 4},
            {-1.0f, 0.0f, -kPiD / 2},
            {-1.0f, 1.0f, -kPiD / 4},
            {1.0f, 1.7320508f, 0.52359876}, // pi / 6 (within the float's rounding of sqrt 3)
            {3.0f, 4.0f, 0.64350110879328439},
            {-4.0f, 3.0f, -0.92729521800161223},
            {0.26794919f, 1.0f, 0.26179938}, // the kernel's boundary, pi / 12
            {1e-30f, 1.0f, 1e-30},
            {1.0f, 1e-30f, kPiD / 2 - 1e-30},
            {0.0f, 0.0f, 0.0},
        };
        for (const Row& row : kTable)
        {
            CAPTURE(row.y);
            CAPTURE(row.x);
            CHECK(Ulps(NiATan2(row.y, row.x), static_cast<float>(row.angle)) <= 1);
        }
        // A sweep round the circle against the double-precision reference.
        int iWorst = 0;
        // 2000 steps of 0.00157 make half a turn each way, so the sweep covers the whole circle.
        // The radius of 37 shows that the inputs need not be of unit length.
        for (int i = -2000; i <= 2000; ++i)
        {
            const float fAngle = i * 0.0015707963f;
            const float fY = static_cast<float>(std::sin(double(fAngle))) * 37.0f;
            const float fX = static_cast<float>(std::cos(double(fAngle))) * 37.0f;
            // The reference starts from the rounded fY and fX; fAngle itself would bring their
            // rounding into the result.
            iWorst = std::max(iWorst,
                              Ulps(NiATan2(fY, fX), static_cast<float>(std::atan2(double(fY), double(fX)))));
        }
        CHECK(iWorst <= 1);
        CHECK(NiATan2(0.0f, -1.0f) == kPi);
        // -0.0 == 0.0 holds, so this accepts a zero of either sign.
        CHECK(NiATan2(-0.0f, 1.0f) == 0.0f);
        CHECK(NiATan2(5.0f, INFINITY) == 0.0f);
        CHECK(NiATan2(INFINITY, 5.0f) == kHalfPi);
        CHECK(std::isnan(NiATan2(NAN, 1.0f)));
    }

    TEST_CASE("vectors: normalising, cross product and the fast unitize")
    {
        NiPoint3 kTiny(0.0f, 0.0f, 1e-7f);
        // A length of 1e-7 counts as zero: the vector is cleared and 0 returned, rather than being
        // scaled up to (0, 0, 1).
        CHECK(kTiny.Normalize() == 0.0f);
        CHECK(kTiny == kZeroPoint);

        NiPoint3 k(3, 0, 4);
        // Normalize returns the length from before the scaling: sqrt(9 + 16) = 5, and then 3 / 5 =
        // 0.6 and 4 / 5 = 0.8.
        CHECK(k.Normalize() == doctest::Approx(5.0f));
        CHECK(Near(k, NiPoint3(0.6f, 0.0f, 0.8f)));

        CHECK(NiPoint3(1, 0, 0).Cross(NiPoint3(0, 1, 0)) == NiPoint3(0, 0, 1));
        CHECK(NiPoint3(1, 2, 3) / 2.0f == NiPoint3(0.5f, 1.0f, 1.5f));

        // Points with a stride of 16 bytes; the table's estimate is within 1% of unit length.
        struct Padded
        {
            NiPoint3 p;
            float fPad;
        } akPoints[4] = {{NiPoint3(3, 4, 0), 7},
                         {NiPoint3(0, 0, 0), 7},
                         {NiPoint3(0, 0.001f, 0), 7},
                         {NiPoint3(2, 0, 0), 7}};
        // The stride is in bytes and the pointer goes to the first point, so the walk steps over
        // fPad. The sevens checked below would change if it wrote past a point.
        NiPoint3::FastUnitizeArray(&akPoints[0].p, 4, sizeof(Padded));
        CHECK(akPoints[0].p.Length() == doctest::Approx(1.0f).epsilon(0.01));
        // A zero vector has no direction and must stay zero instead of becoming NaN.
        CHECK(akPoints[1].p == kZeroPoint);
        CHECK(akPoints[2].p.Length() == doctest::Approx(1.0f).epsilon(0.01));
        CHECK(akPoints[3].p == NiPoint3(1, 0, 0)); // exact for a power of four
        CHECK(akPoints[0].fPad == 7.0f);

        NiPoint3 akA[2] = {NiPoint3(1, 1, 1), NiPoint3(0, 0, 0)};
        const NiPoint3 akB[2] = {NiPoint3(1, 2, 3), NiPoint3(-1, 0, 1)};
        // Adds 2 * akB[i] to akA[i] in place: (1, 1, 1) + 2 * (1, 2, 3) = (3, 5, 7).
        NiPoint3::AddScaledArray(akA, 2.0f, akB, 2);
        CHECK(akA[0] == NiPoint3(3, 5, 7));
        CHECK(akA[1] == NiPoint3(-2, 0, 2));
    }

    TEST_CASE("square-root table entries")
    {
        const unsigned int* puiTable = NiSqrtTable();
        CHECK(puiTable[0] == 0); // sqrt(1)
        float fRoot2 = std::sqrt(2.0f);
        unsigned int uiBits;
        memcpy(&uiBits, &fRoot2, 4);
        // The mask keeps the 23 mantissa bits and drops sign and exponent. Entry 128 is the
        // mantissa of sqrt(2), as entry 0 is that of sqrt(1), which is 0.
        CHECK(puiTable[128] == (uiBits & 0x7FFFFF));
    }

    TEST_CASE("matrices: rotations, products and inverse")
    {
        NiMatrix3 kZ;
        kZ.MakeZRotation(kHalfPi);
        // v x M turns by +angle, M x v by -angle.
        CHECK(Near(NiPoint3(1, 0, 0) * kZ, NiPoint3(0, 1, 0)));
        CHECK(Near(kZ * NiPoint3(1, 0, 0), NiPoint3(0, -1, 0)));

        NiMatrix3 kAxis;
        // The general rotation about +z must agree with MakeZRotation, including the direction of
        // the turn.
        kAxis.MakeRotation(kHalfPi, 0, 0, 1);
        CHECK(Near(kAxis, kZ));

        NiMatrix3 kR;
        // The axis is already of unit length: 0.36 + 0.64 = 1.
        kR.MakeRotation(0.7f, 0.6f, 0.0f, 0.8f);
        // For a pure rotation the transpose is the inverse, so the product is the identity.
        CHECK(Near(kR.TransposeTimes(kR), kIdentityMatrix));
        CHECK(Near(kR.Transpose() * kR, kR.TransposeTimes(kR)));

        // The determinant is 2 * 12 + 1 * 1 = 25, far from singular. The matrix is not symmetric,
        // so a transposed inverse would fail the product check.
        NiMatrix3 kM(2, 0, 1, 1, 3, 0, 0, 1, 4);
        NiMatrix3 kInv;
        REQUIRE(kM.Inverse(kInv));
        CHECK(Near(kM * kInv, kIdentityMatrix));

        NiMatrix3 kFlat(1e-7f, 0, 0, 0, 1, 0, 0, 0, 1); // determinant 1e-7
        // An inverse exists on paper, but so small a determinant is treated as singular. The
        // return value has to be tested before the result is used.
        CHECK_FALSE(kFlat.Inverse(kInv));
        CHECK_FALSE(kZeroMatrix.Inverse(kInv));

        CHECK((kM + kM) == kM * 2.0f);
        CHECK((kM - kM) == kZeroMatrix);
    }

    TEST_CASE("matrices: reorthogonalising")
    {
        NiMatrix3 kR;
        kR.MakeRotation(1.1f, 0.0f, 0.6f, 0.8f);
        NiMatrix3 kNoisy = kR + NiMatrix3(1e-3f, 0, 0, 0, -2e-3f, 0, 1e-3f, 0, 0);
        REQUIRE(kNoisy.Reorthogonalize());
        CHECK(Near(kNoisy.TransposeTimes(kNoisy), kIdentityMatrix));
        // Being orthonormal is not enough: the result must also stay near the rotation it came
        // from. The bound of 5e-3 leaves room for the noise of up to 2e-3.
        CHECK(Near(kNoisy, kR, 5e-3f));

        NiMatrix3 kDegenerate;
        // The first two columns are parallel, so there is no second direction to build a frame
        // from and the call must report failure.
        kDegenerate.SetColumns(NiPoint3(1, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 0, 1));
        CHECK_FALSE(kDegenerate.Reorthogonalize());
    }

    TEST_CASE("symmetric eigen decomposition reconstructs its matrix")
    {
        const NiMatrix3 akCases[] = {
            NiMatrix3(4, 1, 2, 1, 3, 0.5f, 2, 0.5f, 5), // full: the Householder step runs
            NiMatrix3(2, 1, 0, 1, 2, 0, 0, 0, 7),       // m02 = 0: the step is skipped
            NiMatrix3(1, 0, 0, 0, 2, 0, 0, 0, 3),       // already diagonal
            NiMatrix3(-1, 0.3f, -0.2f, 0.3f, 0.5f, 0.8f, -0.2f, 0.8f, 0.1f),
        };
        for (const NiMatrix3& kA : akCases)
        {
            float afValues[3];
            NiMatrix3 kV;
            REQUIRE(kA.SymmetricEigen(afValues, kV));
            // The test relies on no order of the eigenvalues, just on value i belonging to column
            // i of kV.
            NiMatrix3 kD(afValues[0], 0, 0, 0, afValues[1], 0, 0, 0, afValues[2]);
            CHECK(Near(kV * kD * kV.Transpose(), kA, 1e-4f));
            CHECK(Near(kV.TransposeTimes(kV), kIdentityMatrix, 1e-4f));
            // Flipping the sign of one column leaves kV * kD * transpose unchanged, so the checks
            // above would accept a mirrored basis. A positive determinant demands a proper
            // rotation.
            CHECK(kV.Determinant() > 0.0f);
            for (int i = 0; i < 3; ++i)
                CHECK(Near(kA * kV.GetCol(i), kV.GetCol(i) * afValues[i], 1e-4f));
        }
    }

    TEST_CASE("quaternions: angle-axis, matrices and products")
    {
        float fAngle;
        // The nines show that the call writes the axis: the identity has no direction of its own,
        // and a zero vector is expected for it.
        NiPoint3 kAxis(9, 9, 9);
        kIdentityQuaternion.ToAngleAxis(fAngle, kAxis);
        CHECK(fAngle == 0.0f);
        CHECK(kAxis == kZeroPoint);

        NiQuaternion q = AxisAngle(1.2f, NiPoint3(1, 2, 2));
        q.ToAngleAxis(fAngle, kAxis);
        CHECK(fAngle == doctest::Approx(1.2f));
        // (1, 2, 2) has length 3, so the axis comes back as thirds.
        CHECK(Near(kAxis, NiPoint3(1.0f / 3, 2.0f / 3, 2.0f / 3)));

        // Matrix round trips through both branches of FromRotation (trace above and below 0).
        const float afAngles[] = {0.3f, 2.0f, 3.0f, kPi};
        // At half a turn about x, y or z, the largest diagonal entry of the matrix sits in the
        // first, second or third place, so each position gets its turn. The fourth axis mixes all
        // three components.
        const NiPoint3 akAxes[] = {NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1),
                                   NiPoint3(1, -2, 0.5f)};
        for (float a : afAngles)
        {
            for (const NiPoint3& kDir : akAxes)
            {
                CAPTURE(a);
                NiQuaternion kQ = AxisAngle(a, kDir);
                NiMatrix3 kM;
                kQ.ToRotation(kM);
                NiQuaternion kBack;
                kBack.FromRotation(kM);
                // The matrix does not tell q from -q, so the result is turned to the same side as
                // kQ before the comparison.
                if (kBack.Dot(kQ) < 0.0f)
                    kBack = -kBack;
                CHECK(Near(kBack, kQ, 1e-4f));
            }
        }

        // The product composes rotations: a quarter turn twice is a half turn.
        NiQuaternion kQuarter = AxisAngle(kHalfPi, NiPoint3(0, 0, 1));
        // The quarter turn has w = z = 0.7071, and squaring it gives w = 0 and z = 1, the half
        // turn.
        CHECK(Near(kQuarter * kQuarter, AxisAngle(kPi, NiPoint3(0, 0, 1))));
        CHECK(Near(kQuarter * kQuarter.Conjugate(), kIdentityQuaternion));

        // Log and exp are inverse on unit quaternions; log of the identity is zero.
        CHECK(Near(q.Log().Exp(), q));
        // The rotation angle is zero here, so a division by its sine would give NaN; exact zeros
        // are required.
        CHECK(kIdentityQuaternion.Log() == NiQuaternion(0, 0, 0, 0));
    }

    TEST_CASE("quaternions: fast slerp end points and midpoint")
    {
        NiQuaternion p = AxisAngle(0.2f, NiPoint3(0, 0, 1));
        NiQuaternion q = AxisAngle(1.4f, NiPoint3(0, 1, 1));
        // The fast version is approximate even at its ends, hence 2e-3 in place of the usual 1e-5.
        // The dot product of p and q is about 0.81, so both lie on the same side and no sign
        // change is involved.
        CHECK(Near(NiQuaternion::FastSlerp(0.0f, p, q), p, 2e-3f));
        CHECK(Near(NiQuaternion::FastSlerp(1.0f, p, q), q, 2e-3f));

        NiQuaternion kMid = NiQuaternion::FastSlerp(0.5f, p, q);
        // This is the squared length, which may stray from 1 by about half a percent.
        CHECK(kMid.Dot(kMid) == doctest::Approx(1.0f).epsilon(0.005));
        // Equal angles to both ends.
        CHECK(kMid.Dot(p) == doctest::Approx(kMid.Dot(q)).epsilon(0.001));

        // Squad through its own end points and the intermediate of a constant rotation.
        CHECK(Near(NiQuaternion::Squad(0.0f, p, p, q, q), p, 2e-3f));
        CHECK(Near(NiQuaternion::Squad(1.0f, p, p, q, q), q, 2e-3f));
        // Three equal keys describe no motion, so the control value between them is the key
        // itself.
        CHECK(Near(NiQuaternion::Intermediate(p, p, p), p, 1e-4f));
    }

    TEST_CASE("transforms: composition and inverse")
    {
        NiTransform kParent;
        kParent.m_Rotate.MakeZRotation(0.5f);
        kParent.m_Translate = NiPoint3(1, 2, 3);
        kParent.m_fScale = 2.0f;
        NiTransform kChild;
        kChild.m_Rotate.MakeRotation(0.3f, 1, 0, 0);
        kChild.m_Translate = NiPoint3(-1, 0, 4);
        kChild.m_fScale = 0.5f;

        NiPoint3 p(0.3f, -2, 5);
        // The product applies the child first and then the parent; with unequal scales, rotations
        // and offsets, the other order would give a different point.
        CHECK(Near((kParent * kChild) * p, kParent * (kChild * p), 1e-4f));

        NiTransform kInverse;
        kParent.Invert(kInverse);
        // The inverse has to undo scale, rotation and translation together, so a transformed point
        // returns to where it started.
        CHECK(Near(kInverse * (kParent * p), p, 1e-4f));

        NiTransform kDefault;
        CHECK(kDefault.m_Rotate == kIdentityMatrix);
        CHECK(kDefault.m_fScale == 1.0f);
        CHECK_FALSE(kDefault != NiTransform());
        // Changes the scale alone, which proves that the comparison looks at it.
        kDefault.m_fScale = 1.5f;
        CHECK(kDefault != NiTransform());
    }

    TEST_CASE("bounds: from points, merging, moving and plane sides")
    {
        NiBound kB;
        // With a count of 0 the pointer is null and must not be read; the result is a default
        // bound.
        kB.ComputeFromPoints(0, nullptr);
        CHECK(kB == NiBound());

        const NiPoint3 akPts[] = {NiPoint3(-1, 0, 0), NiPoint3(3, 0, 0), NiPoint3(0, 2, 0)};
        kB.ComputeFromPoints(3, akPts);
        // The centre is the middle of the box around the points, x from -1 to 3 and y from 0 to 2,
        // not their average. The radius reaches the farthest point: (-1, 0, 0) is sqrt(4 + 1)
        // away.
        CHECK(kB.GetCenter() == NiPoint3(1, 1, 0));
        CHECK(kB.GetRadius() == doctest::Approx(std::sqrt(5.0f)));

        // A sphere inside another: the larger one stays, whichever side merges.
        NiBound kBig(NiPoint3(0, 0, 0), 10);
        NiBound kSmall(NiPoint3(1, 0, 0), 2);
        NiBound kM = kBig;
        kM.Merge(kSmall);
        CHECK(kM == kBig);
        kM = kSmall;
        kM.Merge(kBig);
        CHECK(kM == kBig);

        // Equal centres, neither inside by the test (distance 0, equal radii counts as inside).
        NiBound kSame(NiPoint3(5, 5, 5), 1);
        kSame.Merge(NiBound(NiPoint3(5, 5, 5), 1));
        CHECK(kSame == NiBound(NiPoint3(5, 5, 5), 1));

        // Centres a hair apart: the centre stays and the radius is the average of D + r0 + r1.
        NiBound kHair(NiPoint3(0, 0, 0), 1);
        kHair.Merge(NiBound(NiPoint3(1e-7f, 0, 0), 1));
        CHECK(kHair.GetCenter() == NiPoint3(0, 0, 0));
        CHECK(kHair.GetRadius() == doctest::Approx(1.0f));

        // Two disjoint spheres: the enclosing sphere touches both far sides.
        NiBound kLeft(NiPoint3(-5, 0, 0), 1);
        // The spheres span x from -6 to 7: the radius is (10 + 1 + 2) / 2 = 6.5 and the centre
        // lies at 0.5.
        kLeft.Merge(NiBound(NiPoint3(5, 0, 0), 2));
        CHECK(kLeft.GetRadius() == doctest::Approx(6.5f));
        CHECK(Near(kLeft.GetCenter(), NiPoint3(0.5f, 0, 0)));

        const NiBound akBounds[] = {NiBound(NiPoint3(-5, 0, 0), 1), NiBound(NiPoint3(5, 0, 0), 2)};
        NiBound kArray;
        kArray.MergeArray(akBounds, 2);
        // Exact equality: merging the array must give the same floats as merging its two bounds by
        // hand.
        CHECK(kArray == kLeft);

        NiTransform kT;
        kT.m_Rotate.MakeZRotation(kHalfPi);
        kT.m_Translate = NiPoint3(0, 0, 1);
        kT.m_fScale = 3;
        NiBound kMoved;
        // The centre is rotated as M x v to (0, -1, 0), scaled to (0, -3, 0) and then moved by (0,
        // 0, 1). The radius takes the scale alone: 2 * 3 = 6.
        kMoved.Transform(NiBound(NiPoint3(1, 0, 0), 2), kT);
        CHECK(Near(kMoved.GetCenter(), NiPoint3(0, -3, 1)));
        CHECK(kMoved.GetRadius() == 6.0f);

        NiPlane kFloor(NiPoint3(0, 0, 1), 0.0f);
        CHECK(NiBound(NiPoint3(0, 0, 5), 1).WhichSide(kFloor) == NiBound::POSITIVE_SIDE);
        CHECK(NiBound(NiPoint3(0, 0, -5), 1).WhichSide(kFloor) == NiBound::NEGATIVE_SIDE);
        // The centre is 0.5 from the plane and the radius is 1, so the sphere straddles it and
        // belongs to neither side.
        CHECK(NiBound(NiPoint3(0, 0, 0.5f), 1).WhichSide(kFloor) == NiBound::NO_SIDE);
    }

    TEST_CASE("planes from points")
    {
        // The points run counter-clockwise seen from +z, which sets the sign of the normal. The
        // constant is the normal's dot product with a point on the plane, here 2.
        NiPlane kP(NiPoint3(0, 0, 2), NiPoint3(1, 0, 2), NiPoint3(1, 1, 2));
        CHECK(Near(kP.GetNormal(), NiPoint3(0, 0, 1)));
        CHECK(kP.GetConstant() == doctest::Approx(2.0f));
        NiPlane kLine(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(2, 0, 0));
        // Points on one line span no plane; the cross product vanishes and the normal stays zero.
        CHECK(kLine.GetNormal() == kZeroPoint);
        CHECK(NiPlane(NiPoint3(0, 1, 0), NiPoint3(4, 3, 2)).GetConstant() == 3.0f);
    }

    TEST_CASE("moving spheres: approaching, touching, passing and separating")
    {
        const NiPoint3 kStill(0, 0, 0);
        NiBound kA(NiPoint3(0, 0, 0), 1);

        // Sphere A rests at the origin with radius 1, so a case needs just sphere B, its velocity
        // and the length of the step.
        struct Case
        {
            const char* pcName;
            NiBound kB;
            NiPoint3 kVelB;
            float fTime;
            bool bHit;
        };
        // In the first case the centres are 10 apart and touch at 2, so a gap of 8 closes at speed
        // 4 in exactly 2: contact at the very end of the step counts. B passes 3 to the side in
        // the third case, more than the radii's sum of 2, but 1.5 in the fourth. Spheres that
        // already overlap count as a hit even when moving apart.
        const Case aCases[] = {
            {"approach, meet within the step", NiBound(NiPoint3(10, 0, 0), 1), NiPoint3(-4, 0, 0), 2, true},
            {"approach, step too short", NiBound(NiPoint3(10, 0, 0), 1), NiPoint3(-4, 0, 0), 1, false},
            {"pass beside", NiBound(NiPoint3(10, 3, 0), 1), NiPoint3(-4, 0, 0), 5, false},
            {"graze in passing", NiBound(NiPoint3(10, 1.5f, 0), 1), NiPoint3(-4, 0, 0), 5, true},
            {"separating", NiBound(NiPoint3(3, 0, 0), 1), NiPoint3(4, 0, 0), 5, false},
            {"overlapping and separating", NiBound(NiPoint3(1, 0, 0), 1), NiPoint3(4, 0, 0), 5, true},
            {"at rest apart", NiBound(NiPoint3(3, 0, 0), 1), kStill, 5, false},
        };
        for (const Case& c : aCases)
        {
            CAPTURE(c.pcName);
            CHECK(NiBound::TestIntersect(c.fTime, kA, kStill, c.kB, c.kVelB) == c.bHit);
            float fTime = -1;
            NiPoint3 kPt, kN0, kN1;
            // Both functions must give the same verdict for each case.
            CHECK(NiBound::FindIntersect(c.fTime, kA, kStill, c.kB, c.kVelB, fTime, kPt, true, kN0, kN1) ==
                  c.bHit);
        }

        float fTime = -1;
        NiPoint3 kPt, kN0(7, 7, 7), kN1(7, 7, 7);
        REQUIRE(NiBound::FindIntersect(2, kA, kStill, NiBound(NiPoint3(10, 0, 0), 1), NiPoint3(-4, 0, 0),
                                       fTime, kPt, true, kN0, kN1));
        CHECK(fTime == doctest::Approx(2.0f));
        // At time 2, B's centre is at (2, 0, 0), so the surfaces meet at (1, 0, 0). Each normal
        // points outward from its own sphere: kN0 from A towards B, kN1 the other way.
        CHECK(Near(kPt, NiPoint3(1, 0, 0)));
        CHECK(Near(kN0, NiPoint3(1, 0, 0)));
        CHECK(Near(kN1, NiPoint3(-1, 0, 0)));

        // Touching at the start: time 0 and the midpoint of the centres.
        fTime = -1;
        REQUIRE(NiBound::FindIntersect(1, kA, kStill, NiBound(NiPoint3(2, 0, 0), 1), NiPoint3(-1, 0, 0),
                                       fTime, kPt, true, kN0, kN1));
        CHECK(fTime == 0.0f);
        CHECK(kPt == NiPoint3(1, 0, 0));
        CHECK(kN0 == NiPoint3(1, 0, 0));

        // Normals are written only when asked.
        kN0 = kN1 = NiPoint3(7, 7, 7);
        // These spheres touch from the start, so there is a contact that normals could be written
        // for; the sevens survive because the flag is false.
        NiBound::FindIntersect(1, kA, kStill, NiBound(NiPoint3(2, 0, 0), 1), kStill, fTime, kPt, false, kN0,
                               kN1);
        CHECK(kN0 == NiPoint3(7, 7, 7));

        // Two point spheres on a collision course meet without a division by zero.
        REQUIRE(NiBound::FindIntersect(2, NiBound(NiPoint3(0, 0, 0), 0), kStill,
                                       NiBound(NiPoint3(2, 0, 0), 0), NiPoint3(-2, 0, 0), fTime, kPt, true,
                                       kN0, kN1));
        // A gap of 2 closes at speed 2 in time 1, with both centres at the origin.
        CHECK(fTime == doctest::Approx(1.0f));
        CHECK(Near(kPt, NiPoint3(0, 0, 0)));
    }

    TEST_CASE("file forms of the value types")
    {
        NiTransform kT;
        // The values 1 to 13 follow the expected order in the file, so the check below can compare
        // each float with its position.
        kT.m_Rotate = NiMatrix3(1, 2, 3, 4, 5, 6, 7, 8, 9);
        kT.m_Translate = NiPoint3(10, 11, 12);
        kT.m_fScale = 13;
        const NiQuaternion kQ(0.5f, -0.5f, 0.25f, -0.25f);
        const NiBound kB(NiPoint3(1, 2, 3), 4);
        const NiColorA kC(0.1f, 0.2f, 0.3f, 0.4f);

        QNVMemoryStream kBytes;
        {
            // The writing stream lives in its own block and is gone before the bytes are examined.
            NiStream kOut;
            kOut.SetOutput(&kBytes);
            kT.WriteToStream(kOut);
            kQ.WriteToStream(kOut);
            kB.WriteToStream(kOut);
            kC.WriteToStream(kOut);
        }
        // Thirteen floats for the transform and four for each of the others, 100 bytes in all.
        // There is no room for tags or sizes, so a reader has to know the types and their order.
        REQUIRE(kBytes.Size() == 52 + 16 + 16 + 16);
        // Row-major matrix, then translation, then scale; the quaternion starts with w.
        float afFirst[13];
        memcpy(afFirst, kBytes.Buffer(), sizeof(afFirst));
        for (int i = 0; i < 13; ++i)
            CHECK(afFirst[i] == static_cast<float>(i + 1));
        float fW;
        memcpy(&fW, kBytes.Buffer() + 52, 4);
        CHECK(fW == 0.5f);

        // Writing left the position at the end, so it goes back to the start before the values are
        // read in the order they were written.
        kBytes.Seek(0);
        NiStream kIn;
        kIn.SetInput(&kBytes);
        NiTransform kT2;
        NiQuaternion kQ2;
        NiBound kB2;
        NiColorA kC2;
        kT2.ReadFromStream(kIn);
        kQ2.ReadFromStream(kIn);
        kB2.ReadFromStream(kIn);
        kC2.ReadFromStream(kIn);
        CHECK(kT2 == kT);
        CHECK(kQ2 == kQ);
        CHECK(kB2 == kB);
        CHECK(kC2 == kC);
        // Reading up to the last byte is not a failure; asking for more than is left is, as shown
        // next.
        CHECK_FALSE(kIn.GetInput().Failed());

        // A value cut short keeps what it had.
        kBytes.Seek(kBytes.Size() - 8);
        NiStream kShort;
        kShort.SetInput(&kBytes);
        NiBound kKeep(NiPoint3(9, 9, 9), 9);
        kKeep.ReadFromStream(kShort);
        CHECK(kKeep == NiBound(NiPoint3(9, 9, 9), 9));
        CHECK(kShort.GetInput().Failed());
    }
}
