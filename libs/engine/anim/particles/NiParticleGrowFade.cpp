/*
 * Sets a particle's size from its age on each step: it ramps up after birth and down before death.
 * ModifyParticle computes one factor for each ramp, stores the smaller in the size array of the
 * owner's data, and then passes the call down the modifier chain. The two times are the only state
 * of its own, and they are cloned, saved and compared along with the base's links.
 */
#include "libs/engine/anim/particles/NiParticleGrowFade.h"

#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiParticleGrowFade, NiParticleModifier);

NiParticleGrowFade::NiParticleGrowFade()
    : NiParticleGrowFade(0.0f, 0.0f)
{
}

NiParticleGrowFade::NiParticleGrowFade(float fGrowTime, float fFadeTime)
    : m_fGrowTime(fGrowTime)
    , m_fFadeTime(fFadeTime)
{
}

NiObject* NiParticleGrowFade::CreateObject()
{
    return new NiParticleGrowFade;
}

NiObject* NiParticleGrowFade::CopyForClone()
{
    NiParticleGrowFade* pkCopy = new NiParticleGrowFade(m_fGrowTime, m_fFadeTime);
    CopyMembers(pkCopy);
    return pkCopy;
}

bool NiParticleGrowFade::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    // Data comes back only when an owner is set, so m_pkOwner can be used below without a test.
    NiParticlesData* pkData = GetDataFor(kRecord);
    if (pkData && pkData->GetSizes())
    {
        float fGrow = 1.0f;
        // Only generation 0 grows. With a grow time of 0, an age of 0 or more fails the test, so
        // nothing is divided by zero.
        if (kRecord.m_usGeneration == 0 && kRecord.m_fAge < m_fGrowTime)
            fGrow = kRecord.m_fAge / m_fGrowTime;
        float fFade = 1.0f;
        const float fRemaining = kRecord.m_fLifeSpan - kRecord.m_fAge;
        if (kRecord.m_usGeneration == m_pkOwner->GetSpawnGenerations() && fRemaining < m_fFadeTime)
            fFade = fRemaining / m_fFadeTime;
        // Both ramps can apply when there are no spawn generations. With age 1, life span 4, grow
        // time 2 and fade time 4, grow is 0.5 and fade 0.75, so the size is 0.5.
        const float fSize = fGrow < fFade ? fGrow : fFade;
        pkData->GetSizes()[kRecord.m_usVertexIndex] = fSize > kMinSize ? fSize : kMinSize;
    }
    return NiParticleModifier::ModifyParticle(fTime, kRecord);
}

// --- Scene file ---

bool NiParticleGrowFade::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleModifier::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    // Grow time comes before fade time, the order in which WriteToStream puts them.
    kIn.ReadFloat(m_fGrowTime);
    kIn.ReadFloat(m_fFadeTime);
    return !kIn.Failed();
}

void NiParticleGrowFade::WriteToStream(NiStream& kStream)
{
    NiParticleModifier::WriteToStream(kStream);
    kStream.GetOutput().WriteFloat(m_fGrowTime);
    kStream.GetOutput().WriteFloat(m_fFadeTime);
}

bool NiParticleGrowFade::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleModifier::EqualTo(pkObject))
        return false;
    const NiParticleGrowFade* pkOther = static_cast<const NiParticleGrowFade*>(pkObject);
    return m_fGrowTime == pkOther->m_fGrowTime && m_fFadeTime == pkOther->m_fFadeTime;
}

void NiParticleGrowFade::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleModifier::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
