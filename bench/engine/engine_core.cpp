// Benchmark of the engine core: transforming 1,000,000 points with the generic and the
// processor-specific routine (with their ratio), text-keyed map lookups, and quaternion
// interpolations. Prints one line per figure.
#include "libs/engine/core/math/NiProcessorDetect.h"
#include "libs/engine/core/math/NiQuaternion.h"
#include "libs/engine/core/containers/NiTStringMap.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/math/NiTransformRoutines.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Three independent measurements run one after the other, each building its data before its clock
// starts. The transform routines share one signature, so TimeTransforms can run any of them over
// the same points and the ratios compare like with like. Each measurement ends by storing a value
// that depends on its results in g_fSink, and that store must stay or the compiler may drop the
// loop being timed.
typedef std::chrono::steady_clock Clock;

double SecondsSince(Clock::time_point kStart)
{
    return std::chrono::duration<double>(Clock::now() - kStart).count();
}

volatile float g_fSink; // keeps results alive so the work is not optimised away

// Returns the mean seconds for one pass over kSource. kDest must be at least as long as kSource
// and not empty, since its middle element is read at the end, and iRounds must be above 0.
double TimeTransforms(NiTransformVectorsFunction pfnTransform, const std::vector<NiPoint3>& kSource,
                      std::vector<NiPoint3>& kDest, const NiTransform& kT, int iRounds)
{
    // A million points take 20 calls per round. Passed as one count, 1,000,000 would wrap to
    // 16,960 in 16 bits and most points would be skipped.
    const size_t uiChunk = 50000; // the routines take 16-bit counts
    Clock::time_point kStart = Clock::now();
    for (int r = 0; r < iRounds; ++r)
        for (size_t i = 0; i < kSource.size(); i += uiChunk)
            pfnTransform(static_cast<unsigned short>(std::min(uiChunk, kSource.size() - i)), &kSource[i],
                         &kDest[i], kT);
    double fSeconds = SecondsSince(kStart) / iRounds;
    g_fSink = kDest[kDest.size() / 2].x;
    return fSeconds;
}

void PointTransforms()
{
    const size_t uiCount = 1000000;
    std::vector<NiPoint3> kSource(uiCount), kDest(uiCount);
    for (size_t i = 0; i < uiCount; ++i)
        kSource[i] = NiPoint3(std::sin(i * 0.001f) * 10, std::cos(i * 0.003f) * 10, (i % 1000) * 0.01f);
    NiTransform kT;
    // The last three arguments form a unit vector: 0.2304 + 0.36 + 0.4096 = 1. Rotation,
    // translation and scale all differ from the identity, so no part of the transform is trivial.
    kT.m_Rotate.MakeRotation(0.7f, 0.48f, 0.6f, 0.64f);
    kT.m_Translate = NiPoint3(1, -2, 3);
    kT.m_fScale = 1.5f;

    const int iRounds = 10;
    double fGeneric = TimeTransforms(TransformPointsGeneric, kSource, kDest, kT, iRounds);
    double fSpecific = TimeTransforms(TransformPointsPrescaled, kSource, kDest, kT, iRounds);
    double fNormals = TimeTransforms(TransformNormalsGeneric, kSource, kDest, kT, iRounds);
    double fUnrolled = TimeTransforms(TransformNormalsUnrolled, kSource, kDest, kT, iRounds);
    std::printf("processor type %d\n", DetectProcessor());
    // A ratio above 1 means the second routine is faster: 6 ms against 4 ms prints 1.50.
    std::printf("point transform x %u: generic %.2f ms, pre-scaled %.2f ms (ratio generic/pre-scaled %.2f)\n",
                static_cast<unsigned int>(uiCount), fGeneric * 1e3, fSpecific * 1e3, fGeneric / fSpecific);
    std::printf("normal transform x %u: generic %.2f ms, unrolled %.2f ms (ratio %.2f)\n",
                static_cast<unsigned int>(uiCount), fNormals * 1e3, fUnrolled * 1e3, fNormals / fUnrolled);
}

void StringMapLookups()
{
    // With 91 names in 37 buckets, a bucket holds about 2.5 names on average, so lookups also pay
    // for walking past other entries.
    NiTStringMap<int> kMap(37, true);
    std::vector<std::string> kNames;
    for (int i = 0; i < 91; ++i) // as many names as the loader registry holds
        kNames.push_back("NiClassName" + std::to_string(i * 7919));
    // Runs only once kNames is complete: a later push_back could move the strings and invalidate
    // the pointers already given to the map.
    for (size_t i = 0; i < kNames.size(); ++i)
        kMap.SetAt(kNames[i].c_str(), static_cast<int>(i));

    const int iLookups = 2000000;
    int iSum = 0;
    Clock::time_point kStart = Clock::now();
    for (int i = 0; i < iLookups; ++i)
    {
        int iValue = 0;
        // Every name looked up was stored above, so only hits are measured. The values 0 to 90 add
        // up to about 90 million over the run, which fits an int.
        if (kMap.GetAt(kNames[i % kNames.size()].c_str(), iValue))
            iSum += iValue;
    }
    double fSeconds = SecondsSince(kStart);
    g_fSink = static_cast<float>(iSum);
    std::printf("string map lookups (91 names, 37 buckets) x %d: %.1f ns/lookup, %.2f M/s\n", iLookups,
                fSeconds * 1e9 / iLookups, iLookups / fSeconds / 1e6);
}

void Slerps()
{
    NiQuaternion p, q;
    p.FromAngleAxis(0.3f, NiPoint3(0, 0, 1));
    q.FromAngleAxis(2.1f, NiPoint3(0.6f, 0.8f, 0));
    const int iSlerps = 5000000;
    float fSum = 0;
    Clock::time_point kStart = Clock::now();
    for (int i = 0; i < iSlerps; ++i)
        fSum += NiQuaternion::FastSlerp((i & 1023) * (1.0f / 1023), p, q).m_fW;
    double fSeconds = SecondsSince(kStart);
    g_fSink = fSum;
    std::printf("quaternion fast slerp x %d: %.1f ns/slerp, %.2f M/s\n", iSlerps, fSeconds * 1e9 / iSlerps,
                iSlerps / fSeconds / 1e6);
}
} // namespace

int main()
{
    PointTransforms();
    StringMapLookups();
    Slerps();
    return 0;
}
