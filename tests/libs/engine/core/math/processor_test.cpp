/*
 * Checks how CPUID answers become a processor type, how that type picks the point and normal
 * transform routines, and that the variants compute the same results. A test puts answers into
 * g_kFake and calls DetectProcessor(FakeCpuid); SelectTransformRoutines then works from the stored
 * type, so detection has to come first. Type, feature word and routine pointers are global state,
 * which is why the tests that fake a processor hold a RealProcessorGuard.
 */
#include <doctest/doctest.h>

#include "libs/engine/core/math/NiProcessorDetect.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/math/NiTransformRoutines.h"

#include <cmath>

namespace
{
// The answers of the fake processor for the three leaves the detection asks.
struct FakeCpu
{
    bool bAvailable;
    unsigned int uiMaxExtended; // EAX of leaf 0x80000000
    unsigned int uiExtendedEdx; // EDX of leaf 0x80000001
    unsigned int uiLeaf1Edx;    // EDX of leaf 1
};
// FakeCpuid receives just a leaf number and an output, so its answers have to reach it through
// this global. Set it before calling DetectProcessor.
FakeCpu g_kFake;

bool FakeCpuid(unsigned int uiLeaf, NiCpuidRegisters& kOut)
{
    if (!g_kFake.bAvailable)
        return false;
    // Leaves without an answer read as zero, and no register keeps a value from an earlier query.
    kOut = NiCpuidRegisters{0, 0, 0, 0};
    if (uiLeaf == 0x80000000u)
        kOut.eax = g_kFake.uiMaxExtended;
    else if (uiLeaf == 0x80000001u)
        kOut.edx = g_kFake.uiExtendedEdx;
    else if (uiLeaf == 1)
        kOut.edx = g_kFake.uiLeaf1Edx;
    return true;
}

// Bit positions in EDX: the first three belong to leaf 1, k3DNow to leaf 0x80000001. Bit 31 needs
// the unsigned 1u.
const unsigned int kMmx = 1u << 23, kCmov = 1u << 15, kSse = 1u << 25, k3DNow = 1u << 31;

// Restores the real detection and routines when a test ends.
struct RealProcessorGuard
{
    ~RealProcessorGuard()
    {
        // Detection goes first, since the selection depends on the type it stores.
        DetectProcessor();
        SelectTransformRoutines();
    }
};
} // namespace

TEST_SUITE("engine core")
{
    TEST_CASE("processor classification from cpuid results")
    {
        RealProcessorGuard kGuard;
        struct Case
        {
            const char* pcName;
            FakeCpu kCpu;
            int iType;
            unsigned int uiFeatures;
        };
        // MMX and CMOV together make a Pentium II and SSE on top a Pentium III, while SSE alone
        // stays a plain Pentium with its bit still in the feature word. In the 3dnow row the
        // expected word is the extended bit alone, although leaf 1 reports MMX.
        const Case aCases[] = {
            {"no cpuid", {false, 0, 0, 0}, NI_PROCESSOR_UNSUPPORTED, 0},
            {"plain", {true, 0, 0, 0}, NI_PROCESSOR_PENTIUM, 0},
            {"cmov only", {true, 0, 0, kCmov}, NI_PROCESSOR_PENTIUM_PRO, kCmov},
            {"mmx only", {true, 0, 0, kMmx}, NI_PROCESSOR_PENTIUM_MMX, kMmx},
            {"mmx and cmov", {true, 0, 0, kMmx | kCmov}, NI_PROCESSOR_PENTIUM_II, kMmx | kCmov},
            {"mmx, cmov and sse",
             {true, 0, 0, kMmx | kCmov | kSse},
             NI_PROCESSOR_PENTIUM_III,
             kMmx | kCmov | kSse},
            {"sse without mmx", {true, 0, 0, kSse}, NI_PROCESSOR_PENTIUM, kSse},
            {"3dnow", {true, 0x80000001u, k3DNow, kMmx}, NI_PROCESSOR_3DNOW, k3DNow},
            {"extended leaves without 3dnow",
             {true, 0x80000008u, 0, kMmx | kCmov | kSse},
             NI_PROCESSOR_PENTIUM_III,
             kMmx | kCmov | kSse},
        };
        for (const Case& c : aCases)
        {
            CAPTURE(c.pcName);
            g_kFake = c.kCpu;
            CHECK(DetectProcessor(FakeCpuid) == c.iType);
            // Holds for the row without CPUID too: unsupported is a finished answer.
            CHECK(IsProcessorDetected());
            CHECK(GetProcessorType() == c.iType);
            CHECK(GetProcessorFeatureWord() == c.uiFeatures);
        }
    }

    TEST_CASE("routine selection follows the processor type")
    {
        RealProcessorGuard kGuard;
        g_kFake = FakeCpu{true, 0, 0, kMmx | kCmov};
        DetectProcessor(FakeCpuid);
        CHECK(SelectTransformRoutines() == NI_PROCESSOR_PENTIUM_II);
        // bool() hands doctest a finished result, so it need not take apart and print function
        // pointers.
        CHECK(bool(g_pfnTransformPoints == TransformPointsPrescaled));
        CHECK(bool(g_pfnTransformNormals == TransformNormalsUnrolled));

        g_kFake = FakeCpu{false, 0, 0, 0};
        DetectProcessor(FakeCpuid);
        CHECK(SelectTransformRoutines() == NI_PROCESSOR_UNSUPPORTED);
        CHECK(bool(g_pfnTransformPoints == TransformPointsGeneric));
        CHECK(bool(g_pfnTransformNormals == TransformNormalsGeneric));
    }

    TEST_CASE("this processor is classified")
    {
        int iType = DetectProcessor();
        // The real type depends on the machine running the test, so a range is checked.
        CHECK(iType >= NI_PROCESSOR_PENTIUM);
        CHECK(iType <= NI_PROCESSOR_3DNOW);
    }

    TEST_CASE("point and normal routines agree")
    {
        NiTransform kT;
        kT.m_fScale = 2.0f;
        kT.m_Translate = NiPoint3(1, 0, 0);
        const NiPoint3 kSource(1, 2, 3);
        NiPoint3 kOut;
        TransformPointsGeneric(1, &kSource, &kOut, kT);
        // 2 * (1, 2, 3) + (1, 0, 0) = (3, 4, 6); the rotation of a new transform is the identity.
        CHECK(kOut == NiPoint3(3, 4, 6));
        TransformPointsPrescaled(1, &kSource, &kOut, kT);
        CHECK(kOut == NiPoint3(3, 4, 6));
        TransformNormalsGeneric(1, &kSource, &kOut, kT);
        // Normals ignore the scale of 2 and the translation, so the source comes back unchanged.
        CHECK(kOut == kSource);
        TransformNormalsUnrolled(1, &kSource, &kOut, kT);
        CHECK(kOut == kSource);

        // A count of 0 writes nothing.
        NiPoint3 kUntouched(7, 7, 7);
        TransformPointsGeneric(0, &kSource, &kUntouched, kT);
        TransformPointsPrescaled(0, &kSource, &kUntouched, kT);
        TransformNormalsGeneric(0, &kSource, &kUntouched, kT);
        TransformNormalsUnrolled(0, &kSource, &kUntouched, kT);
        CHECK(kUntouched == NiPoint3(7, 7, 7));

        // Many points under a general transform: both pairs agree to rounding.
        kT.m_Rotate.MakeRotation(0.83f, 0.48f, 0.6f, 0.64f);
        kT.m_Translate = NiPoint3(-3.5f, 12.0f, 0.25f);
        kT.m_fScale = 1.7f;
        const unsigned short usCount = 500;
        NiPoint3 akSource[usCount], akA[usCount], akB[usCount];
        for (unsigned short i = 0; i < usCount; ++i)
            akSource[i] = NiPoint3(std::sin(i * 0.1f) * 50, std::cos(i * 0.37f) * 20, i * 0.05f - 10);
        TransformPointsGeneric(usCount, akSource, akA, kT);
        TransformPointsPrescaled(usCount, akSource, akB, kT);
        // The tolerance grows with the length of the result, because float rounding does: for a
        // point 99 units out it is 1e-4 * 100 = 0.01.
        for (unsigned short i = 0; i < usCount; ++i)
            CHECK((akA[i] - akB[i]).Length() <= 1e-4f * (1.0f + akA[i].Length()));
        TransformNormalsGeneric(usCount, akSource, akA, kT);
        TransformNormalsUnrolled(usCount, akSource, akB, kT);
        for (unsigned short i = 0; i < usCount; ++i)
            CHECK((akA[i] - akB[i]).Length() <= 1e-5f * (1.0f + akA[i].Length()));
    }
}
