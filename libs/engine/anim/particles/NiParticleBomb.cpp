/*
 * Accelerates particles during the part of each update step that overlaps the bomb's time window.
 * ModifyParticle first clips the step to the window, then tests the range, then picks a push
 * direction and a distance according to the symmetry, and last scales the push by the decay
 * factor. Only the record's velocity is changed here, and the base class's result is returned
 * whether or not there was a push. The settings are saved in a fixed field order shared by the
 * read and write methods.
 */
#include "libs/engine/anim/particles/NiParticleBomb.h"

#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiParticleBomb, NiParticleModifier);

NiParticleBomb::NiParticleBomb()
    : m_fDecay(0.0f)
    , m_fDuration(0.0f)
    , m_fDeltaV(0.0f)
    , m_fStartTime(0.0f)
    , m_uiDecayType(DECAY_NONE)
    , m_uiSymmetry(SPHERICAL)
{
}

NiObject* NiParticleBomb::CreateObject()
{
    return new NiParticleBomb;
}

NiObject* NiParticleBomb::CopyForClone()
{
    NiParticleBomb* pkCopy = new NiParticleBomb;
    CopyMembers(pkCopy);
    pkCopy->m_fDecay = m_fDecay;
    pkCopy->m_fDuration = m_fDuration;
    pkCopy->m_fDeltaV = m_fDeltaV;
    pkCopy->m_fStartTime = m_fStartTime;
    pkCopy->m_uiDecayType = m_uiDecayType;
    pkCopy->m_uiSymmetry = m_uiSymmetry;
    pkCopy->m_kPosition = m_kPosition;
    pkCopy->m_kDirection = m_kDirection;
    return pkCopy;
}

bool NiParticleBomb::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    NiParticlesData* pkData = GetDataFor(kRecord);
    // Clips the step to the window. With start 1 and duration 2, a step from 0.5 to 1.5 counts
    // from 1 to 1.5, and a step from 2.5 to 4 counts from 2.5 to 3. A step outside the window, or
    // a duration of zero, leaves fFrom >= fTo and no push.
    const float fFrom = m_fStartTime > kRecord.m_fLastUpdate ? m_fStartTime : kRecord.m_fLastUpdate;
    const float fEnd = m_fStartTime + m_fDuration;
    const float fTo = fEnd < fTime ? fEnd : fTime;
    if (pkData && fFrom < fTo)
    {
        // Points from the bomb to the particle, so a positive m_fDeltaV pushes outwards and a
        // negative one pulls in.
        const NiPoint3 d = pkData->GetVertices()[kRecord.m_usVertexIndex] - m_kPosition;
        const float r = d.Length();
        // With a decay type set, m_fDecay is also a hard limit. It is tested against the straight
        // distance r for every symmetry, even where the decay below uses the distance l to the
        // plane or axis. Exponential decay therefore stops at this limit too instead of trailing
        // off.
        if (m_uiDecayType == DECAY_NONE || r <= m_fDecay)
        {
            NiPoint3 u;
            float l;
            if (m_uiSymmetry == SPHERICAL)
            {
                // A particle exactly at the bomb is not pushed.
                u = r != 0.0f ? d / r : kZeroPoint;
                l = r;
            }
            else if (m_uiSymmetry == PLANAR)
            {
                // Signed distance from the plane. On the negative side both direction and distance
                // are flipped, so particles leave the plane on either side; one exactly on it goes
                // along +m_kDirection.
                l = d.Dot(m_kDirection);
                u = m_kDirection;
                if (l < 0.0f)
                {
                    u = -m_kDirection;
                    l = -l;
                }
            }
            else
            {
                // Removes the part of d along the axis, which needs a unit axis. For d = (3, 4, 5)
                // and the z axis, e is (3, 4, 0), l is 5 and u is (0.6, 0.8, 0). A particle on the
                // axis gets no push.
                const NiPoint3 e = d - m_kDirection * d.Dot(m_kDirection);
                l = e.Length();
                u = l != 0.0f ? e / l : e;
            }
            // A decay over no distance leaves nothing to push (and would divide by zero).
            float f = 1.0f;
            if ((m_uiDecayType == DECAY_LINEAR || m_uiDecayType == DECAY_EXPONENTIAL) && m_fDecay == 0.0f)
                f = 0.0f;
            else if (m_uiDecayType == DECAY_LINEAR)
                f = (m_fDecay - l) / m_fDecay;
            else if (m_uiDecayType == DECAY_EXPONENTIAL)
                f = NiExp(-l / m_fDecay);
            // m_fDeltaV acts as a velocity change per unit of time. With a decay distance of 10
            // and l = 4, f is 0.6 for linear and exp(-0.4), about 0.67, for exponential decay.
            kRecord.m_kVelocity += u * ((fTo - fFrom) * f * m_fDeltaV);
        }
    }
    return NiParticleModifier::ModifyParticle(fTime, kRecord);
}

// --- Scene file ---

bool NiParticleBomb::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleModifier::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadFloat(m_fDecay);
    kIn.ReadFloat(m_fDuration);
    kIn.ReadFloat(m_fDeltaV);
    kIn.ReadFloat(m_fStartTime);
    kIn.ReadUInt32(m_uiDecayType);
    kIn.ReadUInt32(m_uiSymmetry);
    kIn.ReadFloats(&m_kPosition.x, 3);
    kIn.ReadFloats(&m_kDirection.x, 3);
    return !kIn.Failed();
}

void NiParticleBomb::WriteToStream(NiStream& kStream)
{
    NiParticleModifier::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteFloat(m_fDecay);
    kOut.WriteFloat(m_fDuration);
    kOut.WriteFloat(m_fDeltaV);
    kOut.WriteFloat(m_fStartTime);
    kOut.WriteUInt32(m_uiDecayType);
    kOut.WriteUInt32(m_uiSymmetry);
    kOut.WriteFloats(&m_kPosition.x, 3);
    kOut.WriteFloats(&m_kDirection.x, 3);
}

bool NiParticleBomb::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleModifier::EqualTo(pkObject))
        return false;
    // The cast relies on the base comparison to turn away objects of other types. Floats are
    // compared exactly, without a tolerance.
    const NiParticleBomb* pkOther = static_cast<const NiParticleBomb*>(pkObject);
    return m_fDecay == pkOther->m_fDecay && m_fDuration == pkOther->m_fDuration &&
           m_fDeltaV == pkOther->m_fDeltaV && m_fStartTime == pkOther->m_fStartTime &&
           m_uiDecayType == pkOther->m_uiDecayType && m_uiSymmetry == pkOther->m_uiSymmetry &&
           m_kPosition == pkOther->m_kPosition && m_kDirection == pkOther->m_kDirection;
}

void NiParticleBomb::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleModifier::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
