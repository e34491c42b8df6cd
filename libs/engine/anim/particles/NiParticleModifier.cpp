/*
 * Links modifiers into a singly linked chain owned by a particle system controller and passes
 * particle calls along it. A derived modifier does its own work and then calls the base method,
 * which forwards to the next link. Cloning, relinking, saving and comparing also recurse from link
 * to link, so a chain must end and must not loop. Attaching and detaching edit the chain whose
 * head ChainOf returns.
 */
#include "libs/engine/anim/particles/NiParticleModifier.h"

#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiParticleModifier, NiObject);

NiParticleModifier::NiParticleModifier()
    : m_pkOwner(nullptr)
{
}

NiParticleModifier::~NiParticleModifier() = default;

// Virtual, so that a derived kind can join another of the controller's chains while the attach and
// detach code stays the same.
NiPointer<NiParticleModifier>& NiParticleModifier::ChainOf(NiParticleSystemController* pkController) const
{
    return pkController->m_spModifier;
}

void NiParticleModifier::AttachToSystem(NiParticleSystemController* pkController)
{
    // A null controller only clears the owner; the links stay as they are.
    m_pkOwner = pkController;
    if (!pkController)
        return;
    NiPointer<NiParticleModifier>& spFirst = ChainOf(pkController);
    // Linking in a modifier that is already present would close the chain into a loop. A new one
    // goes to the front: attaching C to A, B gives C, A, B, so the last one attached runs first.
    for (NiParticleModifier* pkLink = spFirst; pkLink; pkLink = pkLink->m_spNext)
        if (pkLink == this)
            return;
    m_spNext = spFirst;
    spFirst = this;
}

void NiParticleModifier::DetachFromSystem(NiParticleSystemController*)
{
    // The chain is found through the stored owner, not through the argument. A modifier without an
    // owner is left as it is.
    if (!m_pkOwner)
        return;
    NiPointer<NiParticleModifier>& spFirst = ChainOf(m_pkOwner);
    if (spFirst == this)
    {
        // Held while it leaves: the chain may hold the last reference.
        NiPointer<NiParticleModifier> spSelf = this;
        spFirst = m_spNext;
        return;
    }
    // Looks for the link before this one, since links only point forward. If this modifier is not
    // in the chain, nothing changes.
    for (NiParticleModifier* pkLink = spFirst; pkLink; pkLink = pkLink->m_spNext)
    {
        if (pkLink->m_spNext == this)
        {
            NiPointer<NiParticleModifier> spSelf = this;
            pkLink->m_spNext = m_spNext;
            return;
        }
    }
}

bool NiParticleModifier::ModifyParticle(float fTime, NiParticleRecord& kRecord)
{
    // The end of the chain answers true. A false from a later link travels back to the caller
    // unchanged.
    return m_spNext ? m_spNext->ModifyParticle(fTime, kRecord) : true;
}

void NiParticleModifier::InitializeParticle(NiParticleRecord& kRecord)
{
    if (m_spNext)
        m_spNext->InitializeParticle(kRecord);
}

NiParticlesData* NiParticleModifier::GetDataFor(const NiParticleRecord& kRecord) const
{
    NiParticlesData* pkData = m_pkOwner ? m_pkOwner->GetParticleData() : nullptr;
    // The limit is the size of the arrays, not the number of live particles: with 10 vertices,
    // index 9 passes and index 10 gives none.
    return pkData && kRecord.m_usVertexIndex < pkData->GetVertexCount() ? pkData : nullptr;
}

void NiParticleModifier::CopyMembers(NiParticleModifier* pkCopy)
{
    RememberClone(this, pkCopy);
    // The owner's copy is looked up now, so it must already be remembered when its modifiers are
    // copied; otherwise the copy has no owner.
    pkCopy->m_pkOwner = NiDynamicCast<NiParticleSystemController>(FindClone(m_pkOwner));
    pkCopy->m_spNext = m_spNext ? static_cast<NiParticleModifier*>(m_spNext->CopyForClone()) : nullptr;
}

void NiParticleModifier::RelinkClone()
{
    NiObject::RelinkClone();
    if (m_spNext)
        m_spNext->RelinkClone();
}

// --- Scene file ---

bool NiParticleModifier::ReadFromStream(NiStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    // This order, next and then owner, is shared with ResolveLinks and WriteToStream and must
    // change in all three together.
    kStream.ReadLinkId(); // next
    kStream.ReadLinkId(); // owner
    return !kStream.GetInput().Failed();
}

void NiParticleModifier::ResolveLinks(NiStream& kStream)
{
    NiObject::ResolveLinks(kStream);
    m_spNext =
        static_cast<NiParticleModifier*>(kStream.GetNextLinkedObject(&NiParticleModifier::ms_kTypeRecord));
    m_pkOwner = static_cast<NiParticleSystemController*>(
        kStream.GetNextLinkedObject(&NiParticleSystemController::ms_kTypeRecord));
    // A chain that returns here would make the forwarded calls recurse without end, so the next
    // link is dropped and the load marked as failed.
    if (NiChainReaches<NiParticleModifier>(m_spNext, this))
    {
        m_spNext = nullptr;
        kStream.SetLinkFailed();
    }
}

bool NiParticleModifier::RegisterForSave(NiStream& kStream)
{
    if (!NiObject::RegisterForSave(kStream))
        return false;
    // Only the rest of the chain is registered from here; the owner is merely written as a link
    // id.
    if (m_spNext)
        m_spNext->RegisterForSave(kStream);
    return true;
}

void NiParticleModifier::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_spNext);
    kStream.WriteLinkId(m_pkOwner);
}

bool NiParticleModifier::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiParticleModifier* pkOther = static_cast<const NiParticleModifier*>(pkObject);
    // Owners are compared only by presence, because a controller holds this chain itself and a
    // full comparison could lead back here.
    if ((m_pkOwner == nullptr) != (pkOther->m_pkOwner == nullptr))
        return false;
    // When either chain ends here, both must end, so chains of different length are unequal.
    if (!m_spNext || !pkOther->m_spNext)
        return !m_spNext && !pkOther->m_spNext;
    return m_spNext->EqualTo(pkOther->m_spNext);
}

void NiParticleModifier::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
