/*
 * Holds what colliders share: passing the hit search down the chain, and the answer to a hit once
 * the velocity has been dealt with. Respond works from the stored collision point and time, which
 * the search of a derived class has to fill in before ModifyParticle is called. Its result tells
 * the caller whether the record may still be used.
 */
#include "libs/engine/anim/particles/NiParticleCollider.h"

#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiParticleCollider, NiParticleModifier);

namespace
{
constexpr unsigned int kVersion4202 = NiStream::PackVersion("4.2.0.2");
}

NiParticleCollider::NiParticleCollider()
    : m_fBounce(1.0f)
    , m_bSpawnOnCollide(false)
    , m_bDieOnCollide(false)
    , m_fCollisionTime(0.0f)
{
}

NiPointer<NiParticleModifier>& NiParticleCollider::ChainOf(NiParticleSystemController* pkController) const
{
    // Returns a reference to the controller's own collider slot, so the caller can change the head
    // of that chain. The controller must not be null.
    return pkController->m_spCollider;
}

void NiParticleCollider::CopyMembers(NiParticleCollider* pkCopy)
{
    NiParticleModifier::CopyMembers(pkCopy);
    pkCopy->m_fBounce = m_fBounce;
}

NiParticleCollider* NiParticleCollider::AskNext(float fStart, float& fEnd, NiParticleRecord& kRecord)
{
    // A next link that is not a collider ends the search. fEnd is passed on by reference, so later
    // links work against the time already lowered by earlier ones.
    NiParticleCollider* pkNext = NiDynamicCast<NiParticleCollider>(m_spNext.Get());
    return pkNext ? pkNext->FindCollision(fStart, fEnd, kRecord) : nullptr;
}

bool NiParticleCollider::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    return Respond(fTime, kRecord);
}

bool NiParticleCollider::Respond(float fTime, NiParticleRecord& kRecord)
{
    NiParticlesData* pkData = GetDataFor(kRecord);
    // The particle is moved before any spawning, so children are created with the parent already
    // at the hit point. Without particle data the move is skipped, but spawning and death still
    // follow.
    if (pkData)
        pkData->GetVertices()[kRecord.m_usVertexIndex] = m_kCollisionPoint;
    // Without an owner nothing can be spawned or removed, so the particle survives even with
    // m_bDieOnCollide set.
    if (!m_pkOwner)
        return true;
    // Spawning comes before removal because it still needs the record. With both flags set, the
    // particle is replaced by its children.
    if (m_bSpawnOnCollide)
        m_pkOwner->SpawnParticles(fTime, m_fCollisionTime, kRecord);
    if (m_bDieOnCollide)
    {
        m_pkOwner->RemoveParticleRecord(kRecord);
        // The record has been given up; callers must not touch it after a false result.
        return false;
    }
    return true;
}

// --- Scene file ---

bool NiParticleCollider::ReadFromStream(NiStream& kStream)
{
    if (!NiParticleModifier::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadFloat(m_fBounce);
    m_bSpawnOnCollide = m_bDieOnCollide = false;
    if (kStream.GetFileVersion() >= kVersion4202)
    {
        unsigned char ucSpawn = 0;
        unsigned char ucDie = 0;
        kIn.ReadUInt8(ucSpawn);
        kIn.ReadUInt8(ucDie);
        m_bSpawnOnCollide = ucSpawn != 0;
        m_bDieOnCollide = ucDie != 0;
    }
    return !kIn.Failed();
}

void NiParticleCollider::WriteToStream(NiStream& kStream)
{
    NiParticleModifier::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteFloat(m_fBounce);
    kOut.WriteUInt8(m_bSpawnOnCollide ? 1 : 0);
    kOut.WriteUInt8(m_bDieOnCollide ? 1 : 0);
}

bool NiParticleCollider::EqualTo(const NiObject* pkObject) const
{
    // The cast is reached only when the base comparison has succeeded.
    return NiParticleModifier::EqualTo(pkObject) &&
           m_fBounce == static_cast<const NiParticleCollider*>(pkObject)->m_fBounce;
}

void NiParticleCollider::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticleModifier::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
