/*
 * Turns application time into key time and keeps a controller linked to its target. ScaledTime
 * adds the scaled step since the last call to the elapsed time, adds the phase, wraps the sum by
 * cycle type and clamps it to the key range. Activate and Deactivate unset the last time, so the
 * next call starts afresh. The wrap goes through g_kMemo, one result shared by all controllers.
 * The target holds its controllers through the chain, while the pointer back is plain, so
 * AttachToTarget changes both together.
 */
#include "libs/engine/core/object/NiTimeController.h"

#include "libs/engine/core/object/NiObjectNET.h"
#include "libs/engine/core/object/NiViewerStrings.h"

#include <cmath>

NiImplementTypeRecord(NiTimeController, NiObject);

namespace
{

const float kLargestFloat = 3.4028235e38f;

// The last wrap computed by any controller: controllers with the same timing wrap once per
// frame. Cycle type 3 (never a wrapping type) makes the first call compute.
struct ScaledTimeMemo
{
    float m_fLo = 0.0f;
    float m_fHi = 0.0f;
    float m_fUnwrapped = 0.0f;
    unsigned int m_uiCycle = 3;
    float m_fResult = 0.0f;
};
ScaledTimeMemo g_kMemo;

float Wrap(unsigned int uiCycle, float fUnwrapped, float fLo, float fHi)
{
    const float fRange = fHi - fLo;
    switch (uiCycle)
    {
        case NiTimeController::LOOP:
        {
            if (fRange == 0.0f)
                return fLo;
            // fmod keeps the sign of its first argument, so a negative remainder is moved up by
            // one range. With a range of 2 to 5, 7 gives 1 and then 3, while -1 gives 2 and then
            // 4.
            float r = std::fmod(fUnwrapped, fRange);
            if (r < 0.0f)
                r += fRange;
            return fLo + r;
        }
        case NiTimeController::REVERSE:
        {
            if (fRange == 0.0f)
                return fLo;
            const float fTwice = 2.0f * fRange;
            float r = std::fmod(fUnwrapped, fTwice);
            if (r < 0.0f)
                r += fTwice;
            // The second half of the double range runs backwards: with 2 to 5, an input of 4
            // exceeds 3, folds to 6 - 4 = 2 and returns 4.
            if (r > fRange)
                r = fTwice - r;
            return fLo + r;
        }
        default: return fUnwrapped;
    }
}

} // namespace

// Flags 12 are 8 + 4: active, cycle type 2 (CLAMP) and APP_TIME. The key range starts inverted,
// low above high, so it is empty until a real one is set.
NiTimeController::NiTimeController()
    : m_usFlags(12)
    , m_fFrequency(1.0f)
    , m_fPhase(0.0f)
    , m_fLoKeyTime(kLargestFloat)
    , m_fHiKeyTime(-kLargestFloat)
    , m_fStartTime(kUnsetTime)
    , m_fLastTime(kUnsetTime)
    , m_fElapsedTime(0.0f)
    , m_fScaledTime(kUnsetTime)
    , m_bComputeScaledTime(true)
    , m_pTarget(nullptr)
{
}

NiTimeController::~NiTimeController()
{
}

void NiTimeController::Activate(float fTime)
{
    SetActive(true);
    // ScaledTime takes the unset value as a first call and restarts the elapsed time from 0.
    m_fLastTime = kUnsetTime;
    if (GetAnimType() == APP_INIT)
        m_fStartTime = fTime;
}

void NiTimeController::Deactivate()
{
    SetActive(false);
    m_fLastTime = kUnsetTime;
    if (GetAnimType() == APP_INIT)
        m_fStartTime = kUnsetTime;
}

void NiTimeController::AttachToTarget(NiObjectNET* pkTarget)
{
    if (pkTarget == m_pTarget)
        return;
    // Held while it moves: leaving the old chain may drop the last other reference.
    NiPointer<NiTimeController> spSelf = this;
    if (m_pTarget && m_pTarget->GetFirstController())
        m_pTarget->RemoveController(this);
    // With a null target the controller ends up in no chain, and it is deleted on return if spSelf
    // held the last reference.
    m_pTarget = pkTarget;
    if (m_pTarget)
    {
        // PushController does not set the target, so the controller may already be in the new
        // chain and must not be pushed twice.
        bool bInChain = false;
        for (NiTimeController* pkCtlr = m_pTarget->GetFirstController(); pkCtlr && !bInChain;
             pkCtlr = pkCtlr->GetNext())
            bInChain = pkCtlr == this;
        if (!bInChain)
            m_pTarget->PushController(this);
    }
}

float NiTimeController::ScaledTime(float fTime)
{
    if (m_fStartTime == kUnsetTime)
        m_fStartTime = fTime;
    float fStep;
    if (m_fLastTime == kUnsetTime)
    {
        m_fElapsedTime = 0.0f;
        // The first APP_TIME step is the whole application time, while APP_INIT starts at 0. At
        // frequency 2 a first call at 10 gives 20 or 0, and a call at 11 then adds 2.
        fStep = GetAnimType() == APP_INIT ? 0.0f : fTime;
    }
    else
    {
        fStep = fTime - m_fLastTime;
    }
    m_fElapsedTime += fStep * m_fFrequency;
    m_fLastTime = fTime;

    const float fUnwrapped = m_fElapsedTime + m_fPhase;
    const unsigned int uiCycle = GetCycleType();
    float fResult;
    // The key is everything Wrap depends on, so a new input to Wrap must be compared and stored
    // here too. The stored result is the one before clamping.
    if (g_kMemo.m_uiCycle == uiCycle && g_kMemo.m_fUnwrapped == fUnwrapped && g_kMemo.m_fLo == m_fLoKeyTime &&
        g_kMemo.m_fHi == m_fHiKeyTime)
    {
        fResult = g_kMemo.m_fResult;
    }
    else
    {
        fResult = Wrap(uiCycle, fUnwrapped, m_fLoKeyTime, m_fHiKeyTime);
        g_kMemo.m_fLo = m_fLoKeyTime;
        g_kMemo.m_fHi = m_fHiKeyTime;
        g_kMemo.m_fUnwrapped = fUnwrapped;
        g_kMemo.m_uiCycle = uiCycle;
        g_kMemo.m_fResult = fResult;
    }

    // Holds CLAMP and type 3 inside the range, since Wrap returns their time unchanged.
    if (fResult > m_fHiKeyTime)
        fResult = m_fHiKeyTime;
    else if (fResult < m_fLoKeyTime)
        fResult = m_fLoKeyTime;
    return fResult;
}

NiTimeController* NiTimeController::CreateSubrangeCopy(const Range&)
{
    return nullptr;
}

void NiTimeController::EnsureKeysAtRange(const Range&)
{
}

unsigned int NiTimeController::CountListNodes(const NiTimeController* pkController)
{
    unsigned int uiCount = 0;
    for (; pkController; pkController = pkController->GetNext())
        ++uiCount;
    return uiCount;
}

void NiTimeController::CopyMembers(NiTimeController* pkCopy)
{
    RememberClone(this, pkCopy);
    pkCopy->m_usFlags = m_usFlags;
    pkCopy->m_fFrequency = m_fFrequency;
    pkCopy->m_fPhase = m_fPhase;
    pkCopy->m_fLoKeyTime = m_fLoKeyTime;
    pkCopy->m_fHiKeyTime = m_fHiKeyTime;
    pkCopy->m_fStartTime = m_fStartTime;
    pkCopy->m_fLastTime = m_fLastTime;
    pkCopy->m_fElapsedTime = m_fElapsedTime;
    // The map has the target's copy only if the target was copied earlier in this Clone; a
    // controller cloned on its own gets a null target.
    NiObject* pkTargetCopy = FindClone(m_pTarget);
    pkCopy->m_pTarget =
        pkTargetCopy && m_pTarget && pkTargetCopy->GetTypeRecord() == m_pTarget->GetTypeRecord()
            ? static_cast<NiObjectNET*>(pkTargetCopy)
            : nullptr;
    pkCopy->m_spNext = m_spNext ? static_cast<NiTimeController*>(m_spNext->CopyForClone()) : nullptr;
}

void NiTimeController::CopyTimingForSubrange(NiTimeController* pkCopy, const Range& kRange) const
{
    if (!pkCopy)
        return;
    pkCopy->SetAnimType(GetAnimType());
    // An APP_INIT copy starts inactive and waits for Activate, which sets its start time.
    pkCopy->SetActive(GetAnimType() == APP_TIME);
    pkCopy->SetCycleType(kRange.m_bLoop ? static_cast<unsigned int>(LOOP) : GetCycleType());
    pkCopy->m_fFrequency = m_fFrequency;
    pkCopy->m_fPhase = m_fPhase;
    // Key times restart at 0: a range of 2 to 5 becomes 0 to 3.
    pkCopy->m_fLoKeyTime = 0.0f;
    pkCopy->m_fHiKeyTime = kRange.m_fEnd - kRange.m_fBegin;
}

void NiTimeController::RelinkClone()
{
    NiObject::RelinkClone();
    if (m_spNext)
        m_spNext->RelinkClone();
}

bool NiTimeController::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiTimeController* pkOther = NiDynamicCast<const NiTimeController>(pkObject);
    if (!pkOther)
        return false;
    // Below, only the presence of a target is compared: NiObjectNET::EqualTo compares controllers,
    // so comparing the targets in turn could recurse without end.
    const unsigned short usCompared = ANIMTYPE_MASK | CYCLETYPE_MASK;
    return (m_usFlags & usCompared) == (pkOther->m_usFlags & usCompared) &&
           m_fFrequency == pkOther->m_fFrequency && m_fPhase == pkOther->m_fPhase &&
           m_fLoKeyTime == pkOther->m_fLoKeyTime && m_fHiKeyTime == pkOther->m_fHiKeyTime &&
           (m_pTarget == nullptr) == (pkOther->m_pTarget == nullptr);
}

void NiTimeController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeFloat("m_fFrequency", m_fFrequency));
    kLines.Add(DescribeFloat("m_fPhase", m_fPhase));
    kLines.Add(DescribeFloat("m_fLoKeyTime", m_fLoKeyTime));
    kLines.Add(DescribeFloat("m_fHiKeyTime", m_fHiKeyTime));
    kLines.Add(DescribeFloat("m_fStartTime", m_fStartTime));
    kLines.Add(DescribeFloat("m_fLastTime", m_fLastTime));
    kLines.Add(DescribePointer("m_pTarget", m_pTarget));
    kLines.Add(DescribeLine(GetAnimType() == APP_TIME ? "%s = APP_TIME" : "%s = APP_INIT", "anim type"));
    switch (GetCycleType())
    {
        case LOOP: kLines.Add(DescribeLine("%s = LOOP", "cycle type")); break;
        case REVERSE: kLines.Add(DescribeLine("%s = REVERSE", "cycle type")); break;
        case CLAMP: kLines.Add(DescribeLine("%s = CLAMP", "cycle type")); break;
        default: break; // the unnamed value 3 has no line
    }
}
