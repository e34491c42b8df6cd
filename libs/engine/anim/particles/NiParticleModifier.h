// NiParticleModifier: one link of a particle system's modifier chain. The controller calls the
// first modifier for every live particle once per step (ModifyParticle) and for every new
// particle once (InitializeParticle); each modifier does its work and passes the call on, so
// the chain runs front to back. The chain holds its next link; the owner is the controller
// whose chain this is (not held). Abstract: the kinds derive from it, and so do the colliders,
// which form the controller's second chain.
#pragma once

#include "libs/engine/core/object/NiObject.h"

class NiParticleSystemController;
class NiParticlesData;
struct NiParticleRecord;

class NiParticleModifier : public NiObject
{
    NiDeclareTypeRecord

        public : NiParticleModifier();
    ~NiParticleModifier() override;

    bool ReadFromStream(NiStream& kStream) override;
    // Also refuses a chain that leads back to this modifier.
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    // Both or neither with an owner, then the rest of the chain.
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;

    // Owner = the controller; unless already in its chain, becomes the chain's first link.
    virtual void AttachToSystem(NiParticleSystemController* pkController);
    // Leaves the owner's chain (its own next and owner stay).
    virtual void DetachFromSystem(NiParticleSystemController* pkController);
    // Changes the live particle; false only when the particle was removed.
    virtual bool ModifyParticle(float fTime, NiParticleRecord& kRecord);
    virtual void InitializeParticle(NiParticleRecord& kRecord);

    NiParticleModifier* GetNext() const { return m_spNext; }
    void SetNext(NiParticleModifier* pkNext) { m_spNext = pkNext; }
    NiParticleSystemController* GetOwner() const { return m_pkOwner; }
    void SetOwner(NiParticleSystemController* pkOwner) { m_pkOwner = pkOwner; }

protected:
    // For CopyForClone of the kinds: remembers the copy, points it at the clone of the owner
    // (none when the owner was not cloned) and copies the rest of the chain.
    void CopyMembers(NiParticleModifier* pkCopy);
    // The owner's particle data when the record's vertex lies inside it, else none.
    NiParticlesData* GetDataFor(const NiParticleRecord& kRecord) const;
    // The chain heads of the controller that Attach and Detach work on.
    virtual NiPointer<NiParticleModifier>& ChainOf(NiParticleSystemController* pkController) const;

    NiPointer<NiParticleModifier> m_spNext;
    NiParticleSystemController* m_pkOwner;
};

typedef NiPointer<NiParticleModifier> NiParticleModifierPtr;
