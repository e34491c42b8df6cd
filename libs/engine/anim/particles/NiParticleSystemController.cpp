/*
 * Runs a particle system on its target's vertex data: it emits, ages, moves and removes particles
 * as time passes. AnimateTarget turns a time into one or more StepTo calls; a step first updates
 * the live records through UpdateParticle, with the modifier and collider chains, and then emits
 * new ones through CreateParticle. Live particles fill the first m_usLive entries of m_pkRecords,
 * and each record names its vertex, so the record count and the active vertex count must change
 * together. Loading goes through ReadFromStream, ResolveLinks and then AfterLoad, which may run
 * the simulation to find a fixed bound.
 */
#include "libs/engine/anim/particles/NiParticleSystemController.h"

#include "libs/engine/anim/particles/NiParticleCollider.h"
#include "libs/engine/anim/particles/NiParticleRotation.h"
#include "libs/engine/anim/particles/NiParticles.h"
#include "libs/engine/anim/particles/NiRotatingParticlesData.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"

#include <vector>

NiImplementTypeRecord(NiParticleSystemController, NiTimeController);

namespace
{
constexpr unsigned int kVersion33015 = NiStream::PackVersion("3.3.0.15");
// At this step the longest pre-roll, 60 seconds, takes about 1800 steps.
const float kPreRollStep = 1.0f / 30.0f;
// A fixed bound samples every 0.1 s of one cycle; a file's key range may ask for any number,
// so the samples stop after a minute of key time.
const int kMaxBoundSamples = 600;
// The pre-roll runs at most the last minute before the current time: a file's emission start
// may lie any distance back, and particles older than that have long been replaced.
const float kMaxPreRoll = 60.0f;

// Any non-zero byte counts as true. The callers here ignore the result and test the reader's
// Failed() once, after a run of reads.
bool ReadFlag(NiBoundedReader& kIn, bool& bValue)
{
    unsigned char ucValue = 0;
    const bool bRead = kIn.ReadUInt8(ucValue);
    bValue = ucValue != 0;
    return bRead;
}

// The matrix M with M x w = a cross w.
NiMatrix3 CrossMatrix(const NiPoint3& a)
{
    return NiMatrix3(0.0f, -a.z, a.y, a.z, 0.0f, -a.x, -a.y, a.x, 0.0f);
}

// Two missing chains are equal and a missing one never equals a present one; otherwise the head's
// own EqualTo decides.
bool ChainsEqual(const NiObject* pkA, const NiObject* pkB)
{
    if (!pkA || !pkB)
        return !pkA && !pkB;
    return pkA->EqualTo(pkB);
}
} // namespace

NiParticleSystemController::NiParticleSystemController()
    : m_fLastUpdate(0.0f)
    , m_fSpeed(0.0f)
    , m_fSpeedVariation(0.0f)
    , m_fDeclination(0.0f)
    , m_fDeclinationVariation(0.0f)
    , m_fPlanarAngle(0.0f)
    , m_fPlanarAngleVariation(0.0f)
    , m_kInitialNormal(1.0f, 0.0f, 0.0f)
    , m_kInitialColor(1.0f, 1.0f, 1.0f, 1.0f)
    , m_fInitialSize(1.0f)
    , m_fEmitStartTime(0.0f)
    , m_fEmitStopTime(0.0f)
    , m_bResetOnTimeReversal(false)
    , m_fBirthRate(0.0f)
    , m_fLifetime(0.0f)
    , m_fLifetimeVariation(0.0f)
    , m_bUseBirthRate(false)
    , m_bSpawnOnDeath(false)
    , m_fEmitterWidth(0.0f)
    , m_fEmitterHeight(0.0f)
    , m_fEmitterDepth(0.0f)
    , m_usSpawnGenerations(1)
    , m_fPercentageSpawned(1.0f)
    , m_usSpawnMultiplier(0)
    , m_fSpawnSpeedChaos(0.0f)
    , m_fSpawnDirChaos(0.0f)
    , m_usCapacity(0)
    , m_usLive(0)
    , m_usCurrentRecord(0)
    , m_pkRecords(nullptr)
    , m_bStaticBound(true)
    , m_bRestartPending(true)
    , m_fLastEmission(0.0f)
    , m_bAnimating(false)
{
}

// Only the record array is deleted by hand.
NiParticleSystemController::~NiParticleSystemController()
{
    delete[] m_pkRecords;
}

NiObject* NiParticleSystemController::CreateObject()
{
    return new NiParticleSystemController;
}

void NiParticleSystemController::SetModifiers(NiParticleModifier* pkFirst)
{
    m_spModifier = pkFirst;
}

// The cast is unchecked. It holds because SetColliders accepts only colliders, ResolveLinks asks
// the stream for the collider type, and cloning copies what was already there.
NiParticleCollider* NiParticleSystemController::GetColliders() const
{
    return static_cast<NiParticleCollider*>(m_spCollider.Get());
}

void NiParticleSystemController::SetColliders(NiParticleCollider* pkFirst)
{
    m_spCollider = pkFirst;
}

void NiParticleSystemController::SetEmitter(NiAVObject* pkEmitter)
{
    m_spEmitter = pkEmitter;
}

void NiParticleSystemController::SetCompanion(NiTimeController* pkCompanion)
{
    m_spCompanion = pkCompanion;
}

// During AnimateTarget this returns the data taken at its start, so all parts of a step work on
// the same object. Outside it, the result is null when the target is not a particle geometry, has
// no data, or its data has no vertices.
NiParticlesData* NiParticleSystemController::GetParticleData() const
{
    if (m_spStepData)
        return m_spStepData;
    NiParticles* pkTarget = NiDynamicCast<NiParticles>(m_pTarget);
    NiParticlesData* pkData = pkTarget ? pkTarget->GetParticleData() : nullptr;
    return pkData && pkData->GetVertices() ? pkData : nullptr;
}

bool NiParticleSystemController::IsTargetTypeValid() const
{
    return NiIsKindOf<NiParticles>(m_pTarget);
}

// --- Records ---

void NiParticleSystemController::ReallocateRecords(unsigned short usCapacity)
{
    delete[] m_pkRecords;
    m_pkRecords = usCapacity ? new NiParticleRecord[usCapacity] : nullptr;
    m_usCapacity = usCapacity;
    m_usLive = 0;
    m_usCurrentRecord = 0;
}

// Records and vertices are paired by index, so a target whose data has changed size cannot keep
// its old particles; the system starts again from none.
void NiParticleSystemController::MatchRecordsToData(NiParticlesData* pkData)
{
    if (pkData && pkData->GetVertexCount() != m_usCapacity)
    {
        ReallocateRecords(pkData->GetVertexCount());
        pkData->SetActiveVertexCount(0);
    }
}

// The records stay allocated, and their old contents are overwritten as new particles are created.
void NiParticleSystemController::ClearParticles()
{
    m_usLive = 0;
    if (NiParticlesData* pkData = GetParticleData())
        pkData->SetActiveVertexCount(0);
}

void NiParticleSystemController::AttachToTarget(NiObjectNET* pkTarget)
{
    NiTimeController::AttachToTarget(pkTarget);
    NiParticles* pkParticles = NiDynamicCast<NiParticles>(m_pTarget);
    NiParticlesData* pkData = pkParticles ? pkParticles->GetParticleData() : nullptr;
    if (!pkData)
        return;
    ReallocateRecords(pkData->GetVertexCount());
    pkData->SetActiveVertexCount(0);
}

// --- The update ---

void NiParticleSystemController::AnimateTarget(float fTime)
{
    // m_bAnimating is set while this system is updating, so a call that comes back through a
    // companion returns at once.
    if (!GetActive() || fTime == m_fLastTime || m_bAnimating)
        return;
    NiParticlesData* pkData = GetParticleData();
    if (!pkData)
        return;
    const float fScaled = ScaledTime(fTime);
    // Different times can map to the same scaled time, and then there is nothing to advance.
    if (fScaled == m_fScaledTime)
        return;
    m_fScaledTime = fScaled;
    // A companion that leads back here would never end.
    m_bAnimating = true;
    m_spStepData = pkData;
    MatchRecordsToData(pkData);

    // Time has gone backwards and the system is set to reset: the particles are dropped and the
    // pre-roll below builds them up again for the new time.
    if (fScaled < m_fLastUpdate && m_bResetOnTimeReversal)
    {
        ClearParticles();
        m_bRestartPending = true;
    }
    // The companion gets the time already scaled by this controller, and it is updated before this
    // system takes its own step.
    if (m_spCompanion)
        m_spCompanion->AnimateTarget(fScaled);
    pkData->SetRadius(m_fInitialSize);

    if (m_bRestartPending)
    {
        m_fLastUpdate = m_fEmitStartTime;
        // With an emission start of 0 and a current time of 100 the pre-roll begins at 40; with a
        // current time of 20 it begins at 0.
        const float fFirst =
            fScaled - m_fEmitStartTime > kMaxPreRoll ? fScaled - kMaxPreRoll : m_fEmitStartTime;
        // Stops just short of the current time, because the StepTo after the loop covers what
        // remains. The first step clears m_bRestartPending, so the later ones are ordinary steps.
        for (float u = fFirst; fScaled - u > 0.0001f; u += kPreRollStep)
        {
            StepTo(u, pkData);
            if (u + kPreRollStep == u)
                break; // the step no longer moves a time this large
        }
    }
    // If the pre-roll had nothing to do, for instance before the emission start, this is the step
    // that carries out the restart.
    StepTo(fScaled, pkData);
    pkData->MarkChanged(7);
    m_spStepData = nullptr;
    m_bAnimating = false;
}

// Advances the system to time t. The order matters: the live particles are updated before the
// emission, so that new ones are not updated twice, and m_fLastUpdate moves only at the end,
// because UpdateParticle measures the elapsed time from it.
void NiParticleSystemController::StepTo(float t, NiParticlesData* pkData)
{
    const float fCycle = CycleLength();
    // After a restart no time has passed yet: the last update and the last emission both lie at t.
    if (m_bRestartPending)
    {
        m_fLastUpdate = t;
        m_fLastEmission = t;
    }

    float fShift = 0.0f;
    // A time earlier than the last one means that the cycle has wrapped. fShift then lets the
    // modifiers see a time that still runs forward from each record's last update.
    if (t < m_fLastUpdate)
    {
        fShift = fCycle;
        if (m_bResetOnTimeReversal)
        {
            m_fLastEmission = 0.0f;
            m_fLastUpdate = 0.0f;
            ClearParticles();
        }
        else
        {
            // Moves the old times back by one cycle, so that differences stay positive. With a
            // cycle of 2 s, a last update at 1.9 and t at 0.1, the last update becomes -0.1 and
            // the step covers 0.2 s.
            m_fLastUpdate -= fCycle;
            m_fLastEmission -= fCycle;
        }
    }

    // Records that die are replaced by the last one, which is visited in the same place;
    // children spawned meanwhile are appended and visited too.
    m_usCurrentRecord = 0;
    // The cursor moves on before the update, because RemoveParticleRecord steps it back to visit
    // the record that took the freed place. m_usLive is read again on each pass, since deaths
    // lower it and spawning raises it.
    while (m_usCurrentRecord < m_usLive)
    {
        NiParticleRecord& kRecord = m_pkRecords[m_usCurrentRecord++];
        UpdateParticle(t, fShift, kRecord);
    }

    // Without a fixed birth rate the rate follows from the pool. If the key range is no longer
    // than a lifetime, the pool is spread over the emission window; otherwise it is refilled once
    // per lifetime, so 100 records living 2 s give 50 particles per second.
    float fRate;
    if (m_bUseBirthRate)
        fRate = m_fBirthRate;
    else if (m_fHiKeyTime - m_fLoKeyTime <= m_fLifetime)
        fRate = m_usCapacity / (m_fEmitStopTime - m_fEmitStartTime);
    else
        fRate = m_usCapacity / m_fLifetime;

    unsigned int uiCount = 0;
    float fNewEmission = t;
    if (t >= m_fEmitStartTime)
    {
        // Only the part of the step that lies inside the emission window counts, from a to b.
        const float a = m_fLastEmission > m_fEmitStartTime ? m_fLastEmission : m_fEmitStartTime;
        const float b = t < m_fEmitStopTime ? t : m_fEmitStopTime;
        // An empty emission window or a zero lifetime makes the rate infinite: nothing is due.
        if (b > a && fRate > 0.0f && fRate < 3.0e38f)
        {
            const float fDue = (b - a) * fRate;
            // No step emits more than the pool holds: particles that die at once are not
            // replaced over and over.
            uiCount = fDue >= m_usCapacity ? m_usCapacity : static_cast<unsigned int>(fDue);
            // The emission time advances by whole particles, so that the fraction is carried over.
            // At 10 per second, with the last emission at 1.0 and t at 1.25, 2.5 are due: two are
            // emitted, the time becomes 1.2, and the remaining 0.05 s counts in the next step.
            fNewEmission = m_fLastEmission + uiCount / fRate;
        }
    }
    // A restart sets the last emission to t, so nothing is due by rate; this makes the first step
    // emit one particle.
    if (m_bRestartPending)
        ++uiCount;

    NiMatrix3 kRotate = kIdentityMatrix;
    NiPoint3 kOffset = kZeroPoint;
    if (m_spEmitter)
        ComputeEmitterFrame(kRotate, kOffset);

    // All particles of this step share the old emission time as their lower limit, which is why
    // m_fLastEmission is replaced only after the loop.
    const float fEmitFrom = m_fLastEmission;
    while (uiCount > 0)
    {
        --uiCount;
        // Emission stops one short of the pool: with 10 records it ends at 9 live particles. Only
        // spawning can take the last one.
        if (m_usLive + 1 >= m_usCapacity)
            break;
        NiParticleRecord* pkRecord = CreateParticle(t, fEmitFrom, kRotate, kOffset, nullptr);
        if (!pkRecord)
            break;
        // The shift is zero here, also after a wrap, because CreateParticle has just set the
        // record's last update relative to t.
        UpdateParticle(t, 0.0f, *pkRecord);
    }
    m_fLastEmission = fNewEmission;

    NiParticles* pkTarget = static_cast<NiParticles*>(m_pTarget);
    // A moving bound is taken from the active vertices after every step. A static one is left as
    // it is, and the target is given the emitter instead.
    if (!m_bStaticBound)
    {
        NiBound kBound;
        kBound.ComputeFromPoints(pkData->GetActiveVertexCount(), pkData->GetVertices());
        pkData->SetBound(kBound);
        pkTarget->SetEmitterOffset(nullptr);
    }
    else
    {
        pkTarget->SetEmitterOffset(m_spEmitter);
    }
    m_fLastUpdate = t;
    m_bRestartPending = false;
}

// Finds the emitter's rotation and position in the target's own space, for turning emitted
// velocities and positions into it. The emitter must not be null. The target's place is worked out
// from its parent's world transform and its own local one, and scales are not used.
void NiParticleSystemController::ComputeEmitterFrame(NiMatrix3& kRotate, NiPoint3& kOffset) const
{
    const NiAVObject* pkTarget = static_cast<const NiAVObject*>(m_pTarget);
    const NiNode* pkParent = pkTarget->GetParent();
    const NiMatrix3 kParentRotate = pkParent ? pkParent->GetWorldRotate() : kIdentityMatrix;
    const NiPoint3 kParentTranslate = pkParent ? pkParent->GetWorldTranslate() : kZeroPoint;
    // Parent rotation times local rotation is the target's world rotation; its transpose is its
    // inverse and leads from world space back to the target's.
    const NiMatrix3 kP = kParentRotate * pkTarget->GetRotate();
    kRotate = kP.TransposeTimes(m_spEmitter->GetWorldRotate());
    // With no rotations, a parent at x = 10, a target at local x = 2 and an emitter at world x =
    // 15, the offset is 15 - 10 - 2 = 3.
    kOffset = kP.Transpose() * (m_spEmitter->GetWorldTranslate() - kParentTranslate) -
              pkTarget->GetRotate().Transpose() * pkTarget->GetTranslate();
}

// Fills the next free record and vertex, and returns null if either has run out. Without a parent
// the particle starts in the emitter's box; with one it starts from the parent's position and
// motion. The random numbers are drawn in a fixed order, eight for an emitted particle and four
// for a spawned one, so reordering the lines changes the particles a seed gives.
NiParticleRecord* NiParticleSystemController::CreateParticle(float t, float fEmitTime,
                                                             const NiMatrix3& kRotate,
                                                             const NiPoint3& kOffset,
                                                             const NiParticleRecord* pkParent)
{
    NiParticlesData* pkData = GetParticleData();
    if (!pkData || m_usLive >= m_usCapacity)
        return nullptr;
    const unsigned short usVertex = pkData->GetActiveVertexCount();
    if (usVertex >= pkData->GetVertexCount())
        return nullptr;
    // An emission time later than t belongs to the previous cycle; moved back by one cycle it
    // gives a usable age. With a cycle of 2 s, 1.9 becomes -0.1 at t = 0.1.
    if (fEmitTime > t)
        fEmitTime -= CycleLength();

    // The first free record follows the live ones. Both counts go up before the fields are filled
    // in, so there must be no way out between here and the final return.
    NiParticleRecord& kRecord = m_pkRecords[m_usLive];
    kRecord.m_usVertexIndex = usVertex;
    pkData->SetActiveVertexCount(static_cast<unsigned short>(usVertex + 1));
    ++m_usLive;

    NiPoint3* pkVertices = pkData->GetVertices();
    NiPoint3* pkNormals = pkData->GetNormals();
    NiColorA* pkColors = pkData->GetColors();
    float* pfSizes = pkData->GetSizes();
    if (!pkParent)
    {
        // A random age spreads the births over the time since the last emission; otherwise all the
        // particles of a step would move as one group.
        kRecord.m_fAge = m_kRandom.Unit() * (t - fEmitTime);
        // The speed varies by half its variation to either side, while the two angles vary by the
        // whole of theirs. A speed of 10 with variation 4 gives 8 to 12; a declination of 0.5 with
        // variation 0.2 gives 0.3 to 0.7.
        const float fSpeed = m_fSpeed + (m_kRandom.Unit() - 0.5f) * m_fSpeedVariation;
        const float fDecl = m_fDeclination + (2.0f * m_kRandom.Unit() - 1.0f) * m_fDeclinationVariation;
        const float fPlanar = m_fPlanarAngle + (2.0f * m_kRandom.Unit() - 1.0f) * m_fPlanarAngleVariation;
        const float fSinDecl = NiSin(fDecl);
        // The declination is measured from +z and the planar angle turns about z, so a declination
        // of 0 emits straight along +z.
        NiPoint3 kVelocity(fSinDecl * NiCos(fPlanar), fSinDecl * NiSin(fPlanar), NiCos(fDecl));
        kVelocity *= fSpeed;
        kRecord.m_fLifeSpan = m_fLifetime + (m_kRandom.Unit() - 0.5f) * m_fLifetimeVariation;
        kRecord.m_usGeneration = 0;
        // A default axis; a rotation modifier sets its own in InitializeParticle below when the
        // data has rotations.
        kRecord.m_kRotationAxis = NiPoint3(1.0f, 0.0f, 0.0f);
        NiPoint3 kPosition;
        kPosition.y = (m_kRandom.Unit() - 0.5f) * m_fEmitterHeight;
        kPosition.x = (m_kRandom.Unit() - 0.5f) * m_fEmitterWidth;
        kPosition.z = (m_kRandom.Unit() - 0.5f) * m_fEmitterDepth;
        // The velocity is only turned, while the position is turned and moved. Without an emitter,
        // both are already in the target's space.
        if (m_spEmitter)
        {
            kVelocity = kRotate * kVelocity;
            kPosition = kRotate * kPosition + kOffset;
        }
        kRecord.m_kVelocity = kVelocity;
        pkVertices[usVertex] = kPosition;
        if (pkNormals)
            pkNormals[usVertex] = m_kInitialNormal;
        if (pkColors)
            pkColors[usVertex] = m_kInitialColor;
        // The size here is a factor of 1; the initial size itself was given to the data as its
        // radius in AnimateTarget.
        if (pfSizes)
            pfSizes[usVertex] = 1.0f;
    }
    else
    {
        // The parent lies below the live count, so the new record is another one.
        const NiParticleRecord kParent = *pkParent;
        const NiPoint3 v = kParent.m_kVelocity;
        // A spawned particle is exactly as old as the time since its parent's death; no random
        // part is added.
        kRecord.m_fAge = t - fEmitTime;
        const float fLength = v.Length();
        // Chaos can only add speed: with a parent speed of 10 and a chaos of 0.5 the result lies
        // between 10 and 15.
        const float fSpeed = (1.0f + m_kRandom.Unit() * m_fSpawnSpeedChaos) * fLength;
        // The angle away from the parent's direction goes up to the chaos times 180 degrees, so
        // 0.25 allows up to 45 degrees.
        const float fTheta = m_kRandom.Unit() * m_fSpawnDirChaos * kPi;
        const float fPhi = m_kRandom.Unit() * kTwoPi;
        const float fSinTheta = NiSin(fTheta);
        const NiPoint3 kLocal(fSinTheta * NiCos(fPhi), fSinTheta * NiSin(fPhi), NiCos(fTheta));

        // Turns +z onto the parent's direction.
        const NiPoint3 a(v.y, -v.x, 0.0f);
        const float q = kLocal.Cross(v).Dot(a);
        NiMatrix3 kTurn = kIdentityMatrix;
        // q can differ from zero only if a does, so the divisions by the squared xy length and by
        // fLength below never meet a zero.
        if (q > 0.0001f || q < -0.0001f)
        {
            const NiMatrix3 kM = CrossMatrix(a);
            // This is Rodrigues' rotation formula with the axis left unnormalised: a is as long as
            // the speed times the sine of the turn, so a single division by the speed scales both
            // terms. For v = (3, 0, 4) the speed is 5 and k = (5 - 4) / 9.
            const float k = (fLength - v.z) / (v.x * v.x + v.y * v.y);
            const NiMatrix3 kSum = (q > 0.0f ? kM : kM * -1.0f) + kM * kM * k;
            kTurn = kIdentityMatrix + kSum * (1.0f / fLength);
        }
        else if (v.z < 0.0f)
        {
            // For a parent heading along -z there is no single axis to turn about; negating the
            // direction carries the cone about +z over to -z.
            kTurn = kIdentityMatrix * -1.0f;
        }
        kRecord.m_kVelocity = (kTurn * kLocal) * fSpeed;
        kRecord.m_fLifeSpan = m_fLifetime + (m_kRandom.Unit() - 0.5f) * m_fLifetimeVariation;
        kRecord.m_usGeneration = static_cast<unsigned short>(kParent.m_usGeneration + 1);
        kRecord.m_kRotationAxis = kParent.m_kRotationAxis;
        const unsigned short usFrom = kParent.m_usVertexIndex;
        // Moves the child along its own new path for the time it has already lived.
        pkVertices[usVertex] = pkVertices[usFrom] + kRecord.m_kVelocity * kRecord.m_fAge;
        if (pkNormals)
            pkNormals[usVertex] = pkNormals[usFrom];
        if (pkColors)
            pkColors[usVertex] = pkColors[usFrom];
        if (pfSizes)
            pfSizes[usVertex] = pfSizes[usFrom];
    }
    // This is the moment of birth. It has to be set before the modifiers are called, since they
    // may measure elapsed time from it.
    kRecord.m_fLastUpdate = t - kRecord.m_fAge;
    if (m_spModifier)
        m_spModifier->InitializeParticle(kRecord);
    return &kRecord;
}

// Ages one particle, lets the modifiers and colliders act on it, and moves it. After any early
// return kRecord may already hold another particle, so nothing may touch it after a removal.
void NiParticleSystemController::UpdateParticle(float t, float fShift, NiParticleRecord& kRecord)
{
    kRecord.m_fAge += t - m_fLastUpdate;
    if (kRecord.m_fAge > kRecord.m_fLifeSpan)
    {
        // The children are spawned before the removal, because that overwrites the parent's
        // record. At t = 5.0, an age of 2.3 and a lifespan of 2.0 put the death at 4.7, so a child
        // starts 0.3 s old.
        if (m_bSpawnOnDeath)
            SpawnParticles(t, t + kRecord.m_fLifeSpan - kRecord.m_fAge - fShift, kRecord);
        RemoveParticleRecord(kRecord);
        return;
    }
    // A collider placed in the modifier chain may remove the particle: then it is not moved.
    if (m_spModifier && !m_spModifier->ModifyParticle(t + fShift, kRecord))
        return;

    float fMoveFrom = m_fLastUpdate;
    if (m_spCollider)
    {
        // The search covers the time from the last update to t; fHit starts as t and is taken as
        // the moment of contact if a collider is returned.
        float fHit = t;
        NiParticleCollider* pkHit = GetColliders()->FindCollision(m_fLastUpdate, fHit, kRecord);
        if (pkHit)
        {
            if (!pkHit->ModifyParticle(t + fShift, kRecord))
                return;
            // Only the time after the contact remains to be moved, with the velocity the collider
            // has left in the record.
            fMoveFrom = fHit;
        }
    }
    NiParticlesData* pkData = GetParticleData();
    pkData->GetVertices()[kRecord.m_usVertexIndex] += kRecord.m_kVelocity * (t - fMoveFrom);
    kRecord.m_fLastUpdate = t;
}

void NiParticleSystemController::RemoveParticleRecord(NiParticleRecord& kRecord)
{
    if (m_usLive == 0)
        return;
    // Lowered first, so that m_usLive is now the index of the last live record, the one that fills
    // the gap. This keeps the live records together at the front.
    --m_usLive;
    if (NiParticlesData* pkData = GetParticleData())
        pkData->RemoveParticle(kRecord.m_usVertexIndex);
    NiParticleRecord& kLast = m_pkRecords[m_usLive];
    if (&kRecord != &kLast)
    {
        kRecord.m_kVelocity = kLast.m_kVelocity;
        kRecord.m_fAge = kLast.m_fAge;
        kRecord.m_fLifeSpan = kLast.m_fLifeSpan;
        kRecord.m_usGeneration = kLast.m_usGeneration;
    }
    // Sends the loop in StepTo back to this place. A removal during the emission also changes the
    // cursor, which does no harm because the next step starts it at 0 again.
    if (m_usCurrentRecord > 0)
        --m_usCurrentRecord;
}

// With one spawn generation, an emitted particle (generation 0) may have children but they may not
// have any. The random number is drawn only once the generation test has passed, so that setting
// also affects the later draws.
void NiParticleSystemController::SpawnParticles(float fTime, float fSpawnTime, NiParticleRecord& kParent)
{
    if (kParent.m_usGeneration >= m_usSpawnGenerations || m_kRandom.Unit() > m_fPercentageSpawned)
        return;
    unsigned int uiCount = m_usSpawnMultiplier;
    // With 98 of 100 records live and a multiplier of 5, two are spawned. The dying parent still
    // counts as live here, so a full pool spawns none.
    if (m_usLive + uiCount > m_usCapacity)
        uiCount = static_cast<unsigned int>(m_usCapacity - m_usLive);
    // The emitter's frame is not used for a particle with a parent, so identity and zero only fill
    // the arguments. The record array never grows, which keeps the reference to the parent valid
    // while children are added.
    for (unsigned int i = 0; i < uiCount; ++i)
        CreateParticle(fTime, fSpawnTime, kIdentityMatrix, kZeroPoint, &kParent);
}

// Plays the key range through AnimateTarget in steps of 0.1 s and merges the bounds it finds. This
// is the real simulation: particles, random state and last times are left as the run ends, and
// only the restart flag is put back.
void NiParticleSystemController::ComputeStaticBound()
{
    NiParticlesData* pkData = GetParticleData();
    if (!pkData)
        return;
    const bool bRestart = m_bRestartPending;
    // Must be off during the run, or StepTo would not compute a bound for the samples.
    m_bStaticBound = false;
    // One sample at each end and one every 0.1 s between: a range of 2 s gives 21. A range that
    // runs backwards by more than a tenth gives none, and the data keeps its bound.
    const float fSamples = 1.0f + 10.0f * (m_fHiKeyTime - m_fLoKeyTime);
    const int iLimit = fSamples >= kMaxBoundSamples ? kMaxBoundSamples
                       : fSamples >= 1.0f           ? static_cast<int>(fSamples)
                                                    : 0;
    std::vector<NiBound> kBounds;
    float u = m_fLoKeyTime;
    for (int i = 0; i < iLimit && u <= m_fHiKeyTime; ++i, u += 0.1f)
    {
        AnimateTarget(u);
        kBounds.push_back(pkData->GetBound());
    }
    if (!kBounds.empty())
    {
        NiBound kBound;
        kBound.MergeArray(kBounds.data(), static_cast<unsigned int>(kBounds.size()));
        // Five per cent is added for positions between the samples.
        kBound.SetRadius(kBound.GetRadius() * 1.05f);
        pkData->SetBound(kBound);
    }
    m_bStaticBound = true;
    m_bRestartPending = bRestart;
}

// --- Chains ---

void NiParticleSystemController::AfterLoad()
{
    NiTimeController::AfterLoad();
    // Only this exact class loses its rotation modifiers; a class derived from it keeps them. This
    // has to come before the static bound, whose run goes through the modifier chain.
    if (NiIsExactKindOf<NiRotatingParticles>(m_pTarget))
    {
        // The head is handled on its own because it has no link before it. The inner loop below
        // removes several rotation modifiers in a row before moving on.
        while (NiIsKindOf<NiParticleRotation>(m_spModifier.Get()))
            m_spModifier = m_spModifier->GetNext();
        for (NiParticleModifier* pkLink = m_spModifier; pkLink; pkLink = pkLink->GetNext())
            while (NiIsKindOf<NiParticleRotation>(pkLink->GetNext()))
                pkLink->SetNext(pkLink->GetNext()->GetNext());
    }
    if (m_bStaticBound)
        ComputeStaticBound();
}

// --- Cloning ---

NiObject* NiParticleSystemController::CopyForClone()
{
    NiParticleSystemController* pkCopy = new NiParticleSystemController;
    CopyMembers(pkCopy);
    pkCopy->m_fSpeed = m_fSpeed;
    pkCopy->m_fSpeedVariation = m_fSpeedVariation;
    pkCopy->m_fDeclination = m_fDeclination;
    pkCopy->m_fDeclinationVariation = m_fDeclinationVariation;
    pkCopy->m_fPlanarAngle = m_fPlanarAngle;
    pkCopy->m_fPlanarAngleVariation = m_fPlanarAngleVariation;
    pkCopy->m_kInitialNormal = m_kInitialNormal;
    pkCopy->m_kInitialColor = m_kInitialColor;
    pkCopy->m_fInitialSize = m_fInitialSize;
    pkCopy->m_fEmitStartTime = m_fEmitStartTime;
    pkCopy->m_fEmitStopTime = m_fEmitStopTime;
    pkCopy->m_bResetOnTimeReversal = m_bResetOnTimeReversal;
    pkCopy->m_fBirthRate = m_fBirthRate;
    pkCopy->m_fLifetime = m_fLifetime;
    pkCopy->m_fLifetimeVariation = m_fLifetimeVariation;
    pkCopy->m_bUseBirthRate = m_bUseBirthRate;
    pkCopy->m_bSpawnOnDeath = m_bSpawnOnDeath;
    pkCopy->m_fEmitterWidth = m_fEmitterWidth;
    pkCopy->m_fEmitterHeight = m_fEmitterHeight;
    pkCopy->m_fEmitterDepth = m_fEmitterDepth;
    pkCopy->m_usSpawnGenerations = m_usSpawnGenerations;
    pkCopy->m_fPercentageSpawned = m_fPercentageSpawned;
    pkCopy->m_usSpawnMultiplier = m_usSpawnMultiplier;
    pkCopy->m_fSpawnSpeedChaos = m_fSpawnSpeedChaos;
    pkCopy->m_fSpawnDirChaos = m_fSpawnDirChaos;
    // Sets the live count to zero, so that count has to be copied after it.
    pkCopy->ReallocateRecords(m_usCapacity);
    pkCopy->m_usLive = m_usLive;
    for (unsigned int i = 0; i < m_usLive; ++i)
        pkCopy->m_pkRecords[i] = m_pkRecords[i];
    pkCopy->m_bStaticBound = m_bStaticBound;
    pkCopy->m_kRandom = m_kRandom;
    pkCopy->m_spCompanion =
        m_spCompanion ? static_cast<NiTimeController*>(m_spCompanion->CopyForClone()) : nullptr;
    pkCopy->m_spModifier =
        m_spModifier ? static_cast<NiParticleModifier*>(m_spModifier->CopyForClone()) : nullptr;
    pkCopy->m_spCollider =
        m_spCollider ? static_cast<NiParticleModifier*>(m_spCollider->CopyForClone()) : nullptr;
    return pkCopy;
}

void NiParticleSystemController::RelinkClone()
{
    NiTimeController::RelinkClone();
    NiParticleSystemController* pkCopy = NiDynamicCast<NiParticleSystemController>(FindClone(this));
    if (pkCopy)
    {
        // An emitter cloned along with the system is replaced by its copy; one outside the cloned
        // objects stays shared with the original.
        NiObject* pkEmitterCopy = FindClone(m_spEmitter);
        pkCopy->m_spEmitter = pkEmitterCopy ? NiDynamicCast<NiAVObject>(pkEmitterCopy) : m_spEmitter.Get();
    }
    if (m_spModifier)
        m_spModifier->RelinkClone();

    // The geometry's copy shares this target's data by now (the data is copied after the
    // controllers); this target takes a copy of its own so that the two systems stop sharing.
    // Plain particle data is copied as well: two systems moving particles in one data object
    // would overwrite each other's particles.
    NiParticles* pkTarget = NiDynamicCast<NiParticles>(m_pTarget);
    NiParticlesData* pkData = pkTarget ? pkTarget->GetParticleData() : nullptr;
    if (pkCopy && pkData)
        pkTarget->SetModelData(pkData->MakeCopy());
}

// --- Scene file ---

bool NiParticleSystemController::ReadFromStream(NiStream& kStream)
{
    if (!NiTimeController::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadFloat(m_fSpeed);
    kIn.ReadFloat(m_fSpeedVariation);
    kIn.ReadFloat(m_fDeclination);
    kIn.ReadFloat(m_fDeclinationVariation);
    kIn.ReadFloat(m_fPlanarAngle);
    kIn.ReadFloat(m_fPlanarAngleVariation);
    kIn.ReadFloats(&m_kInitialNormal.x, 3);
    kIn.ReadFloats(&m_kInitialColor.r, 4);
    kIn.ReadFloat(m_fInitialSize);
    kIn.ReadFloat(m_fEmitStartTime);
    kIn.ReadFloat(m_fEmitStopTime);
    ReadFlag(kIn, m_bResetOnTimeReversal);
    kIn.ReadFloat(m_fBirthRate);
    kIn.ReadFloat(m_fLifetime);
    kIn.ReadFloat(m_fLifetimeVariation);
    ReadFlag(kIn, m_bUseBirthRate);
    ReadFlag(kIn, m_bSpawnOnDeath);
    kIn.ReadFloat(m_fEmitterWidth);
    kIn.ReadFloat(m_fEmitterHeight);
    kIn.ReadFloat(m_fEmitterDepth);
    kStream.ReadLinkId(); // emitter
    kIn.ReadUInt16(m_usSpawnGenerations);
    kIn.ReadFloat(m_fPercentageSpawned);
    kIn.ReadUInt16(m_usSpawnMultiplier);
    kIn.ReadFloat(m_fSpawnSpeedChaos);
    kIn.ReadFloat(m_fSpawnDirChaos);
    unsigned short usCapacity = 0;
    unsigned short usLive = 0;
    kIn.ReadUInt16(usCapacity);
    kIn.ReadUInt16(usLive);
    // Checked before the allocation, so that a false capacity in a damaged file cannot ask for
    // more records than the file can hold.
    if (kIn.Failed() || !kStream.CheckRemaining(usCapacity, NiParticleRecord::kFileSize))
        return false;
    // More live records than records, or a record naming a vertex past them, is a bad record.
    if (usLive > usCapacity)
    {
        kIn.MarkFailed();
        return false;
    }
    ReallocateRecords(usCapacity);
    for (unsigned int i = 0; i < usCapacity; ++i)
        m_pkRecords[i].Read(kIn);
    // Records past the live count are not checked, because CreateParticle gives them a new vertex
    // index before they are used.
    for (unsigned int i = 0; i < usLive; ++i)
    {
        if (m_pkRecords[i].m_usVertexIndex >= usCapacity)
        {
            kIn.MarkFailed();
            return false;
        }
    }
    m_usLive = usLive;
    kStream.ReadLinkId(); // companion
    kStream.ReadLinkId(); // modifiers
    kStream.ReadLinkId(); // colliders
    // Older files have no such flag and keep the constructor's true, so their bound is computed in
    // AfterLoad.
    if (kStream.GetFileVersion() >= kVersion33015)
        ReadFlag(kIn, m_bStaticBound);
    return !kIn.Failed();
}

void NiParticleSystemController::ResolveLinks(NiStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    NiParticles* pkTarget = NiDynamicCast<NiParticles>(m_pTarget);
    NiParticlesData* pkData = pkTarget ? pkTarget->GetParticleData() : nullptr;
    // The vertex indices were checked against the file's capacity, so they are valid only for data
    // of that size. Otherwise the records are made anew, which sets m_usLive to zero, and the data
    // gets no active vertices.
    if (pkData)
    {
        if (pkData->GetVertexCount() != m_usCapacity)
            ReallocateRecords(pkData->GetVertexCount());
        pkData->SetActiveVertexCount(m_usLive);
    }
    // Each call takes the next link id, so these four must stay in the order they were read; the
    // base class has to take its own first.
    m_spEmitter = static_cast<NiAVObject*>(kStream.GetNextLinkedObject(&NiAVObject::ms_kTypeRecord));
    m_spCompanion =
        static_cast<NiTimeController*>(kStream.GetNextLinkedObject(&NiTimeController::ms_kTypeRecord));
    // Companions that lead back here would update, compare and copy each other without end.
    // The companions resolved so far never loop, so this walk ends.
    for (NiTimeController* pkLink = m_spCompanion; pkLink;)
    {
        if (pkLink == this)
        {
            m_spCompanion = nullptr;
            kStream.SetLinkFailed();
            break;
        }
        NiParticleSystemController* pkSystem = NiDynamicCast<NiParticleSystemController>(pkLink);
        pkLink = pkSystem ? pkSystem->m_spCompanion.Get() : nullptr;
    }
    m_spModifier =
        static_cast<NiParticleModifier*>(kStream.GetNextLinkedObject(&NiParticleModifier::ms_kTypeRecord));
    m_spCollider =
        static_cast<NiParticleModifier*>(kStream.GetNextLinkedObject(&NiParticleCollider::ms_kTypeRecord));
}

// The emitter is not registered here; WriteToStream only writes its link id.
bool NiParticleSystemController::RegisterForSave(NiStream& kStream)
{
    if (!NiTimeController::RegisterForSave(kStream))
        return false;
    if (m_spCompanion)
        m_spCompanion->RegisterForSave(kStream);
    if (m_spModifier)
        m_spModifier->RegisterForSave(kStream);
    if (m_spCollider)
        m_spCollider->RegisterForSave(kStream);
    return true;
}

void NiParticleSystemController::WriteToStream(NiStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteFloat(m_fSpeed);
    kOut.WriteFloat(m_fSpeedVariation);
    kOut.WriteFloat(m_fDeclination);
    kOut.WriteFloat(m_fDeclinationVariation);
    kOut.WriteFloat(m_fPlanarAngle);
    kOut.WriteFloat(m_fPlanarAngleVariation);
    kOut.WriteFloats(&m_kInitialNormal.x, 3);
    kOut.WriteFloats(&m_kInitialColor.r, 4);
    kOut.WriteFloat(m_fInitialSize);
    kOut.WriteFloat(m_fEmitStartTime);
    kOut.WriteFloat(m_fEmitStopTime);
    kOut.WriteUInt8(m_bResetOnTimeReversal ? 1 : 0);
    kOut.WriteFloat(m_fBirthRate);
    kOut.WriteFloat(m_fLifetime);
    kOut.WriteFloat(m_fLifetimeVariation);
    kOut.WriteUInt8(m_bUseBirthRate ? 1 : 0);
    kOut.WriteUInt8(m_bSpawnOnDeath ? 1 : 0);
    kOut.WriteFloat(m_fEmitterWidth);
    kOut.WriteFloat(m_fEmitterHeight);
    kOut.WriteFloat(m_fEmitterDepth);
    kStream.WriteLinkId(m_spEmitter);
    kOut.WriteUInt16(m_usSpawnGenerations);
    kOut.WriteFloat(m_fPercentageSpawned);
    kOut.WriteUInt16(m_usSpawnMultiplier);
    kOut.WriteFloat(m_fSpawnSpeedChaos);
    kOut.WriteFloat(m_fSpawnDirChaos);
    kOut.WriteUInt16(m_usCapacity);
    kOut.WriteUInt16(m_usLive);
    // All records are written, dead ones too, because the reader expects as many as the capacity
    // says.
    for (unsigned int i = 0; i < m_usCapacity; ++i)
        m_pkRecords[i].Write(kOut);
    kStream.WriteLinkId(m_spCompanion);
    kStream.WriteLinkId(m_spModifier);
    kStream.WriteLinkId(m_spCollider);
    // Written without a version test, as the last field.
    kOut.WriteUInt8(m_bStaticBound ? 1 : 0);
}

// Compares settings, live records and chains exactly, with no tolerance for floats. The random
// state and the update times are left out, so two equal systems may still go on differently.
bool NiParticleSystemController::EqualTo(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualTo(pkObject))
        return false;
    const NiParticleSystemController* pkOther = static_cast<const NiParticleSystemController*>(pkObject);
    if (m_fSpeed != pkOther->m_fSpeed || m_fSpeedVariation != pkOther->m_fSpeedVariation ||
        m_fDeclination != pkOther->m_fDeclination ||
        m_fDeclinationVariation != pkOther->m_fDeclinationVariation ||
        m_fPlanarAngle != pkOther->m_fPlanarAngle ||
        m_fPlanarAngleVariation != pkOther->m_fPlanarAngleVariation ||
        m_kInitialNormal != pkOther->m_kInitialNormal || m_kInitialColor != pkOther->m_kInitialColor ||
        m_fInitialSize != pkOther->m_fInitialSize || m_fEmitStartTime != pkOther->m_fEmitStartTime ||
        m_fEmitStopTime != pkOther->m_fEmitStopTime ||
        m_bResetOnTimeReversal != pkOther->m_bResetOnTimeReversal || m_fBirthRate != pkOther->m_fBirthRate ||
        m_fLifetime != pkOther->m_fLifetime || m_fLifetimeVariation != pkOther->m_fLifetimeVariation ||
        m_bUseBirthRate != pkOther->m_bUseBirthRate || m_bSpawnOnDeath != pkOther->m_bSpawnOnDeath ||
        m_fEmitterWidth != pkOther->m_fEmitterWidth || m_fEmitterHeight != pkOther->m_fEmitterHeight ||
        m_fEmitterDepth != pkOther->m_fEmitterDepth ||
        m_usSpawnGenerations != pkOther->m_usSpawnGenerations ||
        m_fPercentageSpawned != pkOther->m_fPercentageSpawned ||
        m_usSpawnMultiplier != pkOther->m_usSpawnMultiplier ||
        m_fSpawnSpeedChaos != pkOther->m_fSpawnSpeedChaos || m_fSpawnDirChaos != pkOther->m_fSpawnDirChaos ||
        m_usCapacity != pkOther->m_usCapacity || m_usLive != pkOther->m_usLive ||
        m_bStaticBound != pkOther->m_bStaticBound)
        return false;
    // Records past the live count hold leftovers and do not count.
    for (unsigned int i = 0; i < m_usLive; ++i)
        if (m_pkRecords[i] != pkOther->m_pkRecords[i])
            return false;
    // For the emitters it is enough that both systems have one or both have none.
    return (m_spEmitter == nullptr) == (pkOther->m_spEmitter == nullptr) &&
           ChainsEqual(m_spCompanion, pkOther->m_spCompanion) &&
           ChainsEqual(m_spModifier, pkOther->m_spModifier) &&
           ChainsEqual(m_spCollider, pkOther->m_spCollider);
}

void NiParticleSystemController::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTimeController::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
