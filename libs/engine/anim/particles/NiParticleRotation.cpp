/*
 * Turns particles by keeping an axis in each record and the current rotation in the owner's
 * rotating particle data. InitializeParticle chooses the axis and sets a zero angle when a
 * particle is created, and ModifyParticle adds the angle for the elapsed time on each update.
 * Where the data has no rotations, both leave the particle alone and just pass it to the base
 * class.
 */
#include "libs/engine/anim/particles/NiParticleRotation.h"

#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiRotatingParticlesData.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cmath>

NiImplementTypeRecord(NiParticleRotation, NiParticleModifier);

namespace
{
// The rotation at the record's vertex when the owner's data carries rotations, else none.
NiQuaternion* RotationOf(NiParticlesData* pkData, const NiParticleRecord& kRecord)
{
    NiRotatingParticlesData* pkRotating = NiDynamicCast<NiRotatingParticlesData>(pkData);
    return pkRotating && pkRotating->GetRotations() ? &pkRotating->GetRotations()[kRecord.m_usVertexIndex]
                                                    : nullptr;
}
} // namespace

NiParticleRotation::NiParticleRotation()
    : m_bRandomInitialAxis(false)
    , m_kInitialAxis(1.0f, 0.0f, 0.0f)
    , m_fRotationSpeed(0.0f)
{
}

NiObject* NiParticleRotation::CreateObject()
{
    return new NiParticleRotation;
}

NiObject* NiParticleRotation::CopyForClone()
{
    NiParticleRotation* pkCopy = new NiParticleRotation;
    CopyMembers(pkCopy);
    pkCopy->m_bRandomInitialAxis = m_bRandomInitialAxis;
    pkCopy->m_kInitialAxis = m_kInitialAxis;
    pkCopy->m_fRotationSpeed = m_fRotationSpeed;
    return pkCopy;
}

// The controller calls only the head of its modifier chain, so the base call at the end is needed
// whether or not this particle has a rotation.
void NiParticleRotation::InitializeParticle(NiParticleRecord& kRecord)
{
    if (NiQuaternion* pkRotation = RotationOf(GetDataFor(kRecord), kRecord))
    {
        if (m_bRandomInitialAxis)
        {
            NiParticleRandom& kRandom = m_pkOwner->GetRandom();
            // The axis is a unit vector built from its height z and an angle about z. Two numbers
            // are drawn per particle, height first; another order would change the result for a
            // given seed.
            const float z = NiCos(kRandom.Unit() * kPi);
            const float fPhi = kRandom.Unit() * kTwoPi;
            const float fRing = 1.0f - z * z;
            // Rounding may put z a little past 1 and make fRing negative, which the square root
            // could not take.
            const float fRadius = fRing > 0.0f ? std::sqrt(fRing) : 0.0f;
            kRecord.m_kRotationAxis = NiPoint3(NiCos(fPhi) * fRadius, NiSin(fPhi) * fRadius, z);
        }
        else
        {
            kRecord.m_kRotationAxis = m_kInitialAxis;
        }
        pkRotation->FromAngleAxis(0.0f, kRecord.m_kRotationAxis);
    }
    NiParticleModifier::InitializeParticle(kRecord);
}

bool NiParticleRotation::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    if (NiQuaternion* pkRotation = RotationOf(GetDataFor(kRecord), kRecord))
    {
        float fAngle;
        NiPoint3 kAxis;
        pkRotation->ToAngleAxis(fAngle, kAxis);
        // The record's last update is still the previous one here; the controller moves it forward
        // only after the modifiers have run.
        fAngle += (fTime - kRecord.m_fLastUpdate) * m_fRotationSpeed;
        // Angles above five turns go back to zero, so the loop subtracts at most four times. An
        // angle of 7.0 becomes about 0.717.
        if (fAngle > 10.0f * kPi)
            fAngle = 0.0f;
        else
            while (fAngle > kTwoPi)
                fAngle -= kTwoPi;
        // The axis comes from the record, not from the quaternion, because a zero rotation holds
        // no axis.
        pkRotation->FromAngleAxis(fAngle, kRecord.m_kRotationAxis);
    }
    return NiParticleModifier::ModifyParticle(fTime, kRecord);
}

// --- Scene file ---

bool NiParticleRotation::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleModifier::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    unsigned char ucRandom = 0;
    kIn.ReadUInt8(ucRandom);
    m_bRandomInitialAxis = ucRandom != 0;
    kIn.ReadFloats(&m_kInitialAxis.x, 3);
    kIn.ReadFloat(m_fRotationSpeed);
    return !kIn.Failed();
}

void NiParticleRotation::WriteToStream(NiStream& kStream)
{
    NiParticleModifier::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt8(m_bRandomInitialAxis ? 1 : 0);
    kOut.WriteFloats(&m_kInitialAxis.x, 3);
    kOut.WriteFloat(m_fRotationSpeed);
}

bool NiParticleRotation::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticleModifier::EqualTo(pkObject))
        return false;
    const NiParticleRotation* pkOther = static_cast<const NiParticleRotation*>(pkObject);
    return m_bRandomInitialAxis == pkOther->m_bRandomInitialAxis &&
           m_kInitialAxis == pkOther->m_kInitialAxis && m_fRotationSpeed == pkOther->m_fRotationSpeed;
}

void NiParticleRotation::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleModifier::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
