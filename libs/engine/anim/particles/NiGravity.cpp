/*
 * Changes a particle's velocity by force times elapsed time and leaves its position alone. The
 * particle's place comes from the vertex array of the particle data, while its velocity and last
 * update time come from the record. The stream methods and the clone carry the same five settings,
 * so a new setting has to be added to the constructor, copy, read, write and compare code
 * together.
 */
#include "libs/engine/anim/particles/NiGravity.h"

#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiGravity, NiParticleModifier);

NiGravity::NiGravity()
    : m_fDecay(0.0f)
    , m_fForce(1.0f)
    , m_uiType(FORCE_PLANAR)
{
}

NiObject* NiGravity::CreateObject()
{
    return new NiGravity;
}

NiObject* NiGravity::CopyForClone()
{
    NiGravity* pkCopy = new NiGravity;
    CopyMembers(pkCopy);
    pkCopy->m_fDecay = m_fDecay;
    pkCopy->m_fForce = m_fForce;
    pkCopy->m_uiType = m_uiType;
    pkCopy->m_kPosition = m_kPosition;
    pkCopy->m_kDirection = m_kDirection;
    return pkCopy;
}

bool NiGravity::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    if (NiParticlesData* pkData = GetDataFor(kRecord))
    {
        const NiPoint3& P = pkData->GetVertices()[kRecord.m_usVertexIndex];
        // The step runs from the record's last update, so m_fLastUpdate must still hold the
        // previous time when this is called.
        const float dt = fTime - kRecord.m_fLastUpdate;
        NiPoint3 g;
        float fAttenuation = 1.0f;
        if (m_uiType == FORCE_SPHERICAL)
        {
            const NiPoint3 d = m_kPosition - P;
            const float fDistance = d.Length();
            // Makes a unit vector towards the centre. A particle exactly on it keeps the zero
            // vector, which avoids a division by zero and gives no push.
            g = fDistance != 0.0f ? d / fDistance : d;
            if (m_fDecay != 0.0f)
                fAttenuation = NiExp(-fDistance * m_fDecay);
        }
        else
        {
            g = m_kDirection;
            if (m_fDecay != 0.0f)
            {
                // Distance from the plane through m_kPosition, true to scale only for a unit
                // direction. The sign is dropped so the force fades equally on both sides: -10 and
                // 10 with a decay of 0.1 both give exp(-1), about 0.37.
                float fAlong = (m_kPosition - P).Dot(m_kDirection);
                fAlong = fAlong < 0.0f ? -fAlong : fAlong;
                fAttenuation = NiExp(-fAlong * m_fDecay);
            }
        }
        // With force 1, no decay and a step of 0.5, the velocity gains 1.6 * 1 * 1 * 0.5 = 0.8
        // along g.
        kRecord.m_kVelocity += g * (kStrength * m_fForce * fAttenuation * dt);
    }
    return NiParticleModifier::ModifyParticle(fTime, kRecord);
}

// --- Scene file ---

bool NiGravity::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleModifier::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    // The order and widths must match WriteToStream. Single reads are not checked; Failed() is
    // asked once at the end.
    kIn.ReadFloat(m_fDecay);
    kIn.ReadFloat(m_fForce);
    kIn.ReadUInt32(m_uiType);
    kIn.ReadFloats(&m_kPosition.x, 3);
    kIn.ReadFloats(&m_kDirection.x, 3);
    return !kIn.Failed();
}

void NiGravity::WriteToStream(NiStream& kStream)
{
    NiParticleModifier::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteFloat(m_fDecay);
    kOut.WriteFloat(m_fForce);
    kOut.WriteUInt32(m_uiType);
    kOut.WriteFloats(&m_kPosition.x, 3);
    kOut.WriteFloats(&m_kDirection.x, 3);
}

bool NiGravity::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleModifier::EqualTo(pkObject))
        return false;
    const NiGravity* pkOther = static_cast<const NiGravity*>(pkObject);
    return m_fDecay == pkOther->m_fDecay && m_fForce == pkOther->m_fForce && m_uiType == pkOther->m_uiType &&
           m_kPosition == pkOther->m_kPosition && m_kDirection == pkOther->m_kDirection;
}

void NiGravity::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleModifier::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
