// NiParticleSystemController: the time controller that runs a particle system on an NiParticles
// target. It emits particles from a box (placed and turned by an optional emitter object) with
// speeds and directions spread at random, ages and moves them, runs each live particle through
// the modifier chain and the collider chain, spawns children when particles die or collide, and
// removes the dead. Record i and vertex i describe the same particle for i below the live
// count; removal keeps both packed. Randomness comes from the controller's own seeded source.
#pragma once

#include "libs/engine/anim/particles/NiParticleRandom.h"
#include "libs/engine/anim/particles/NiParticlesData.h"
#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/scene/NiAVObject.h"

class NiParticleCollider;
class NiParticleModifier;
class NiParticles;

class NiParticleSystemController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiParticleSystemController();
    ~NiParticleSystemController() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;
    void AfterLoad() override;

    void AnimateTarget(float fTime) override;
    void AttachToTarget(NiObjectNET* pkTarget) override;
    bool IsTargetTypeValid() const override;
    void FinishPendingUpdate() override {}

    // For the modifiers and colliders.
    void SpawnParticles(float fTime, float fSpawnTime, NiParticleRecord& kParent);
    void RemoveParticleRecord(NiParticleRecord& kRecord);
    // The target's particle data with its positions, or none.
    NiParticlesData* GetParticleData() const;
    // The source of every random draw of this system (emission, spawning, its modifiers).
    NiParticleRandom& GetRandom() { return m_kRandom; }
    void SetRandomSeed(unsigned int uiSeed) { m_kRandom.SetSeed(uiSeed); }

    // The chains: the newest modifier or collider is first.
    NiParticleModifier* GetModifiers() const { return m_spModifier; }
    void SetModifiers(NiParticleModifier* pkFirst);
    NiParticleCollider* GetColliders() const;
    void SetColliders(NiParticleCollider* pkFirst);

    // Emission.
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    float GetSpeedVariation() const { return m_fSpeedVariation; }
    void SetSpeedVariation(float f) { m_fSpeedVariation = f; }
    void SetDeclination(float fAngle, float fVariation)
    {
        m_fDeclination = fAngle;
        m_fDeclinationVariation = fVariation;
    }
    void SetPlanarAngle(float fAngle, float fVariation)
    {
        m_fPlanarAngle = fAngle;
        m_fPlanarAngleVariation = fVariation;
    }
    void SetInitialNormal(const NiPoint3& kNormal) { m_kInitialNormal = kNormal; }
    void SetInitialColor(const NiColorA& kColor) { m_kInitialColor = kColor; }
    float GetInitialSize() const { return m_fInitialSize; }
    void SetInitialSize(float fSize) { m_fInitialSize = fSize; }
    void SetEmitTimes(float fStart, float fStop)
    {
        m_fEmitStartTime = fStart;
        m_fEmitStopTime = fStop;
    }
    void SetResetOnTimeReversal(bool bReset) { m_bResetOnTimeReversal = bReset; }
    void SetBirthRate(float fRate, bool bUse)
    {
        m_fBirthRate = fRate;
        m_bUseBirthRate = bUse;
    }
    float GetLifetime() const { return m_fLifetime; }
    void SetLifetime(float fLifetime, float fVariation)
    {
        m_fLifetime = fLifetime;
        m_fLifetimeVariation = fVariation;
    }
    void SetEmitterBox(float fWidth, float fHeight, float fDepth)
    {
        m_fEmitterWidth = fWidth;
        m_fEmitterHeight = fHeight;
        m_fEmitterDepth = fDepth;
    }
    NiAVObject* GetEmitter() const { return m_spEmitter; }
    void SetEmitter(NiAVObject* pkEmitter);

    // Spawning.
    void SetSpawnOnDeath(bool bSpawn) { m_bSpawnOnDeath = bSpawn; }
    unsigned short GetSpawnGenerations() const { return m_usSpawnGenerations; }
    void SetSpawnGenerations(unsigned short usGenerations) { m_usSpawnGenerations = usGenerations; }
    void SetSpawning(float fPercentage, unsigned short usMultiplier, float fSpeedChaos, float fDirectionChaos)
    {
        m_fPercentageSpawned = fPercentage;
        m_usSpawnMultiplier = usMultiplier;
        m_fSpawnSpeedChaos = fSpeedChaos;
        m_fSpawnDirChaos = fDirectionChaos;
    }

    void SetCompanion(NiTimeController* pkCompanion);
    NiTimeController* GetCompanion() const { return m_spCompanion; }
    bool GetStaticBound() const { return m_bStaticBound; }
    void SetStaticBound(bool bStatic) { m_bStaticBound = bStatic; }
    // Fits a fixed model bound around the samples of one key-time cycle.
    void ComputeStaticBound();

    unsigned short GetCapacity() const { return m_usCapacity; }
    unsigned short GetLiveCount() const { return m_usLive; }
    const NiParticleRecord* GetRecords() const { return m_pkRecords; }

private:
    friend class NiParticleModifier;
    friend class NiParticleCollider;

    void ReallocateRecords(unsigned short usCapacity);
    // Makes the records fit the target data's vertex count (none live) when they do not.
    void MatchRecordsToData(NiParticlesData* pkData);
    float CycleLength() const { return (m_fHiKeyTime - m_fLoKeyTime) * m_fFrequency; }
    void StepTo(float fTime, NiParticlesData* pkData);
    void ComputeEmitterFrame(NiMatrix3& kRotate, NiPoint3& kOffset) const;
    NiParticleRecord* CreateParticle(float fTime, float fEmitTime, const NiMatrix3& kRotate,
                                     const NiPoint3& kOffset, const NiParticleRecord* pkParent);
    void UpdateParticle(float fTime, float fShift, NiParticleRecord& kRecord);
    void ClearParticles();

    float m_fLastUpdate;
    float m_fSpeed;
    float m_fSpeedVariation;
    float m_fDeclination;
    float m_fDeclinationVariation;
    float m_fPlanarAngle;
    float m_fPlanarAngleVariation;
    NiPoint3 m_kInitialNormal;
    NiColorA m_kInitialColor;
    float m_fInitialSize;
    float m_fEmitStartTime;
    float m_fEmitStopTime;
    bool m_bResetOnTimeReversal;
    float m_fBirthRate;
    float m_fLifetime;
    float m_fLifetimeVariation;
    bool m_bUseBirthRate;
    bool m_bSpawnOnDeath;
    float m_fEmitterWidth;
    float m_fEmitterHeight;
    float m_fEmitterDepth;
    NiPointer<NiAVObject> m_spEmitter;
    unsigned short m_usSpawnGenerations;
    float m_fPercentageSpawned;
    unsigned short m_usSpawnMultiplier;
    float m_fSpawnSpeedChaos;
    float m_fSpawnDirChaos;
    unsigned short m_usCapacity;
    unsigned short m_usLive;
    unsigned short m_usCurrentRecord;
    NiParticleRecord* m_pkRecords;
    NiPointer<NiTimeController> m_spCompanion;
    NiPointer<NiParticleModifier> m_spModifier;
    NiPointer<NiParticleModifier> m_spCollider;
    bool m_bStaticBound;
    bool m_bRestartPending;
    float m_fLastEmission;
    NiParticleRandom m_kRandom;
    bool m_bAnimating; // inside AnimateTarget (a companion leading back here stops)
    // The target's data during an update, held so that it outlives the update whatever the
    // update does to the target, and so that the modifiers need not look it up per particle.
    NiPointer<NiParticlesData> m_spStepData;
};

typedef NiPointer<NiParticleSystemController> NiParticleSystemControllerPtr;
