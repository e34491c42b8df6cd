// The moving triangle pair: separation over the step, first contact times and points for each
// kind of touching feature, normals, and degenerate input.
#include "libs/engine/core/collision/TriangleSweepTest.h"

#include <doctest/doctest.h>

#include <cmath>
#include <initializer_list>

namespace
{

struct Tri
{
    NiPoint3 p[3];
};

// One row of the table below: two triangles with their velocities, the length of the step and the
// expected answer. fTime and kPoint count only where bTouch is true; the rows without contact fill
// them with 0 and kStill.
struct SweepCase
{
    const char* pcName;
    Tri kA;
    NiPoint3 kVelA;
    Tri kB;
    NiPoint3 kVelB;
    float fStep;
    bool bTouch;
    float fTime;
    NiPoint3 kPoint;
};

// A in the plane z = 0, right angle at the origin.
const Tri kFloor = {{NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), NiPoint3(0, 4, 0)}};
// A tilted triangle whose lowest corner (1, 1, 1) points down at the floor.
const Tri kSpike = {{NiPoint3(1, 1, 1), NiPoint3(2, 1, 3), NiPoint3(1, 2, 3)}};
// A parallel to the floor, two units above it.
const Tri kLid = {{NiPoint3(1, 1, 2), NiPoint3(2, 1, 2), NiPoint3(1, 2, 2)}};
// Two upright triangles whose free edges cross at right angles: A's top edge along x at
// z = 0, B's bottom edge along y at z = 1.
const Tri kWallX = {{NiPoint3(-1, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 0, -2)}};
// At contact the two edges meet in their middles at the origin, so no corner takes part and only
// an edge-against-edge check can find the touch.
const Tri kWallY = {{NiPoint3(0, -1, 1), NiPoint3(0, 1, 1), NiPoint3(0, 0, 3)}};

// Compares axis by axis with an absolute tolerance, fit for the small coordinates used here. A NaN
// makes its comparison false, so it counts as not near.
bool Near(const NiPoint3& a, const NiPoint3& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

} // namespace

TEST_CASE("triangle sweep: first contact times and points of the feature cases")
{
    const NiPoint3 kStill(0, 0, 0);
    const NiPoint3 kDown(0, 0, -1);
    // The spike's low corner starts at z = 1 and falls at 1 per time unit, so it lands at time 1:
    // steps of 2 and 1 touch, 0.999 does not. When both move at 0.5 the closing speed is again 1,
    // and the point is given where the triangles are at contact, z = 0.5. The drifting lid needs 2
    // time units and moves 0.5 * 2 = 1 along x, hence (2, 1, 0). The first overlapping row expects
    // B's centroid, x = (1 + 1 + 2) / 3 = 4/3.
    const SweepCase aCases[] = {
        {"vertex onto face", kFloor, kStill, kSpike, kDown, 2.0f, true, 1.0f, NiPoint3(1, 1, 0)},
        {"touching just at the end of the step", kFloor, kStill, kSpike, kDown, 1.0f, true, 1.0f,
         NiPoint3(1, 1, 0)},
        {"stopping short of touching", kFloor, kStill, kSpike, kDown, 0.999f, false, 0, kStill},
        {"moving both: the same relative motion", kFloor, NiPoint3(0, 0, 0.5f), kSpike, NiPoint3(0, 0, -0.5f),
         2.0f, true, 1.0f, NiPoint3(1, 1, 0.5f)},
        {"parallel faces, face first", kFloor, kStill, kLid, kDown, 3.0f, true, 2.0f, NiPoint3(1, 1, 0)},
        {"parallel faces drifting sideways", kFloor, kStill, kLid, NiPoint3(0.5f, 0, -1), 3.0f, true, 2.0f,
         NiPoint3(2, 1, 0)},
        {"crossing edges", kWallX, kStill, kWallY, kDown, 2.0f, true, 1.0f, NiPoint3(0, 0, 0)},
        {"moving away", kFloor, kStill, kSpike, NiPoint3(0, 0, 1), 5.0f, false, 0, kStill},
        {"passing over", kFloor, kStill, kSpike, NiPoint3(3, 0, 0), 2.0f, false, 0, kStill},
        {"missing to the side",
         kFloor,
         kStill,
         {{NiPoint3(5, 5, 1), NiPoint3(6, 5, 3), NiPoint3(5, 6, 3)}},
         kDown,
         4.0f,
         false,
         0,
         kStill},
        {"parallel, missing to the side",
         kFloor,
         kStill,
         {{NiPoint3(5, 5, 2), NiPoint3(6, 5, 2), NiPoint3(5, 6, 2)}},
         kDown,
         4.0f,
         false,
         0,
         kStill},
        {"overlapping at the start: centroid of the smaller",
         kFloor,
         kStill,
         {{NiPoint3(1, 1, -1), NiPoint3(1, 1, 1), NiPoint3(2, 1, 1)}},
         kStill,
         1.0f,
         true,
         0.0f,
         NiPoint3(4.0f / 3, 1, 1.0f / 3)},
        {"overlapping, equal sizes: A's centroid",
         kFloor,
         kStill,
         {{NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), NiPoint3(0, 4, 0)}},
         kDown,
         1.0f,
         true,
         0.0f,
         NiPoint3(4.0f / 3, 4.0f / 3, 0)},
        {"no relative motion, apart", kFloor, kDown, kSpike, kDown, 10.0f, false, 0, kStill},
    };
    for (const SweepCase& kCase : aCases)
    {
        CAPTURE(kCase.pcName);
        TriangleSweepTest kTest;
        kTest.Setup(kCase.kA.p[0], kCase.kA.p[1], kCase.kA.p[2], kCase.kVelA, kCase.kB.p[0], kCase.kB.p[1],
                    kCase.kB.p[2], kCase.kVelB);
        CHECK(kTest.Test(kCase.fStep) == kCase.bTouch);

        // Set up again so that FindContact starts from the same input as Test, whatever state Test
        // left in the object.
        kTest.Setup(kCase.kA.p[0], kCase.kA.p[1], kCase.kA.p[2], kCase.kVelA, kCase.kB.p[0], kCase.kB.p[1],
                    kCase.kB.p[2], kCase.kVelB);
        // No row expects these values, so a contact that leaves its outputs unwritten fails the
        // checks below.
        float fTime = -1.0f;
        NiPoint3 kPoint(99, 99, 99), kNA, kNB;
        REQUIRE(kTest.FindContact(kCase.fStep, fTime, kPoint, false, kNA, kNB) == kCase.bTouch);
        if (!kCase.bTouch)
            continue;
        CHECK(fTime == doctest::Approx(kCase.fTime));
        CHECK_MESSAGE(Near(kPoint, kCase.kPoint), kPoint.x, " ", kPoint.y, " ", kPoint.z);
    }
}

TEST_CASE("triangle sweep: normals only on request, zero relative motion never enters later")
{
    // At speed 2 the corner covers its distance of 1 in half a time unit, so the contact time of
    // 0.5 cannot be confused with the step of 1.
    const NiPoint3 kStill(0, 0, 0), kDown(0, 0, -2);
    TriangleSweepTest kTest;
    float fTime = -1.0f;
    NiPoint3 kPoint, kNA(7, 7, 7), kNB(8, 8, 8);
    kTest.Setup(kFloor.p[0], kFloor.p[1], kFloor.p[2], kStill, kSpike.p[0], kSpike.p[1], kSpike.p[2], kDown);
    REQUIRE(kTest.FindContact(1.0f, fTime, kPoint, false, kNA, kNB));
    // With false as the fourth argument the two normals stay as the caller left them.
    CHECK(kNA == NiPoint3(7, 7, 7));
    CHECK(kNB == NiPoint3(8, 8, 8));
    kTest.Setup(kFloor.p[0], kFloor.p[1], kFloor.p[2], kStill, kSpike.p[0], kSpike.p[1], kSpike.p[2], kDown);
    REQUIRE(kTest.FindContact(1.0f, fTime, kPoint, true, kNA, kNB));
    CHECK(fTime == doctest::Approx(0.5f));
    CHECK(Near(kNA, NiPoint3(0, 0, 1)));
    // B is tilted, so just the unit length of its normal is checked, not the direction.
    CHECK(kNB.Length() == doctest::Approx(1.0f));

    // Touching and not moving: contact at time 0.
    const Tri kTouching = {{NiPoint3(1, 1, 0), NiPoint3(2, 1, 2), NiPoint3(1, 2, 2)}};
    kTest.Setup(kFloor.p[0], kFloor.p[1], kFloor.p[2], kStill, kTouching.p[0], kTouching.p[1], kTouching.p[2],
                kStill);
    // fTime still holds 0.5 from the contact above, so the exact 0 must have been written by this
    // call.
    REQUIRE(kTest.FindContact(1.0f, fTime, kPoint, false, kNA, kNB));
    CHECK(fTime == 0.0f);
}

TEST_CASE("triangle sweep: degenerate triangles and zero-length moves stay finite")
{
    const NiPoint3 kStill(0, 0, 0), kDown(0, 0, -1);
    // These have no area, so the cross product of two edges is zero and scaling it to unit length
    // would divide by zero.
    const Tri aDegenerate[] = {
        {{NiPoint3(1, 1, 1), NiPoint3(1, 1, 1), NiPoint3(1, 1, 1)}}, // a point
        {{NiPoint3(1, 1, 1), NiPoint3(2, 1, 1), NiPoint3(3, 1, 1)}}, // a line
        {{NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiPoint3(4, 0, 0)}}, // two equal corners
    };
    for (const Tri& kB : aDegenerate)
    {
        for (const NiPoint3& kVel : {kStill, kDown})
        {
            for (float fStep : {0.0f, 2.0f})
            {
                TriangleSweepTest kTest;
                float fTime = 0.0f;
                NiPoint3 kPoint, kNA, kNB;
                kTest.Setup(kFloor.p[0], kFloor.p[1], kFloor.p[2], kStill, kB.p[0], kB.p[1], kB.p[2], kVel);
                // Whether such a pair touches is left open; only the numbers of a reported contact
                // must be finite.
                if (kTest.FindContact(fStep, fTime, kPoint, true, kNA, kNB))
                {
                    CHECK(std::isfinite(fTime));
                    // One NaN or infinity among the three makes the sum non-finite, so a single
                    // check covers them.
                    CHECK(std::isfinite(kPoint.x + kPoint.y + kPoint.z));
                    CHECK(std::isfinite(kNB.x + kNB.y + kNB.z));
                }
                // Degenerate A against a proper B.
                kTest.Setup(kB.p[0], kB.p[1], kB.p[2], kVel, kFloor.p[0], kFloor.p[1], kFloor.p[2], kStill);
                if (kTest.FindContact(fStep, fTime, kPoint, true, kNA, kNB))
                {
                    CHECK(std::isfinite(fTime));
                    CHECK(std::isfinite(kPoint.x + kPoint.y + kPoint.z));
                }
            }
        }
    }
}
