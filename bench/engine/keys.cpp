// Benchmark of the key search: 1,000,000 evaluations of a 100-key TCB rotation curve, once with
// times moving forward (the cached key index makes each search one comparison) and once with
// random times (each may restart the search from key 0). Prints evaluations per second.
#include "libs/engine/anim/keys/NiKeyRegistrations.h"
#include "libs/engine/anim/keys/NiRotKey.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;

const unsigned int kKeyCount = 100;
const unsigned int kEvaluations = 1000000;
const float kKeySpacing = 0.1f;

volatile float g_fSink; // keeps results alive so the work is not optimised away

// A small generator of our own: the same times on every run.
struct Lcg
{
    unsigned int m_uiState = 12345u;
    float Next01()
    {
        m_uiState = m_uiState * 1664525u + 1013904223u;
        return static_cast<float>(m_uiState >> 8) * (1.0f / 16777216.0f);
    }
};

NiAnimationKey* BuildCurve()
{
    NiTCBRotKey* pkKeys = static_cast<NiTCBRotKey*>(
        NiAnimationKey::GetCreate(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TCB)(kKeyCount));
    for (unsigned int i = 0; i < kKeyCount; ++i)
    {
        NiQuaternion kQuat;
        const float fAngle = 0.3f * static_cast<float>(i);
        kQuat.FromAngleAxis(fAngle, NiPoint3(0.48f, 0.6f, 0.64f));
        pkKeys[i] = NiTCBRotKey(kKeySpacing * static_cast<float>(i), kQuat, 0.1f * static_cast<float>(i % 3),
                                -0.2f * static_cast<float>(i % 2), 0.15f);
    }
    NiAnimationKey::GetFillDerived(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TCB)(pkKeys, kKeyCount);
    return pkKeys;
}

double Run(const NiAnimationKey* pkKeys, const std::vector<float>& kTimes)
{
    unsigned int uiLastIdx = 0;
    float fSum = 0.0f;
    Clock::time_point kStart = Clock::now();
    for (float fTime : kTimes)
    {
        NiQuaternion kResult;
        NiRotKey::Evaluate(kResult, fTime, pkKeys, NiAnimationKey::KEY_TCB, kKeyCount, uiLastIdx);
        fSum += kResult.m_fW;
    }
    const double fSeconds = std::chrono::duration<double>(Clock::now() - kStart).count();
    g_fSink = fSum;
    return fSeconds;
}

} // namespace

int main()
{
    NiRegisterAnimationKeys();
    NiAnimationKey* pkKeys = BuildCurve();
    const float fLength = kKeySpacing * static_cast<float>(kKeyCount - 1);

    std::vector<float> kSequential(kEvaluations);
    for (unsigned int i = 0; i < kEvaluations; ++i)
        kSequential[i] = fLength * static_cast<float>(i) / static_cast<float>(kEvaluations);
    std::vector<float> kRandom(kEvaluations);
    Lcg kRandomTimes;
    for (float& fTime : kRandom)
        fTime = fLength * kRandomTimes.Next01();

    const double fSequential = Run(pkKeys, kSequential);
    const double fRandom = Run(pkKeys, kRandom);
    std::printf("TCB rotation curve of %u keys, %u evaluations\n", kKeyCount, kEvaluations);
    std::printf("sequential times (cached index): %.0f evaluations per second (%.2f ms)\n",
                kEvaluations / fSequential, fSequential * 1e3);
    std::printf("random times: %.0f evaluations per second (%.2f ms)\n", kEvaluations / fRandom,
                fRandom * 1e3);
    NiAnimationKey::GetDelete(NiAnimationKey::ROTKEY, NiAnimationKey::KEY_TCB)(pkKeys);
    return 0;
}
