// Shared pieces of the particle tests: a particle geometry with its controller ready to step,
// and finding a value's bytes in a saved scene.
#pragma once

#include "libs/engine/anim/particles/NiParticleRecord.h"
#include "libs/engine/anim/particles/NiParticleSystemController.h"
#include "libs/engine/anim/particles/NiParticles.h"
#include "libs/engine/core/scene/NiNode.h"

#include <cstring>
#include <vector>

// A node holding a particle geometry of the capacity (positions, normals, colours) with a
// controller on it; nothing emitted yet.
struct ParticleRig
{
    NiPointer<NiNode> m_spRoot;
    NiParticles* m_pkParticles;
    NiParticleSystemController* m_pkSystem;

    explicit ParticleRig(unsigned short usCapacity)
    {
        m_spRoot = new NiNode;
        m_pkParticles = new NiParticles(new NiParticlesData(
            usCapacity, new NiPoint3[usCapacity], new NiPoint3[usCapacity], new NiColorA[usCapacity]));
        m_spRoot->AttachChild(m_pkParticles);
        m_pkSystem = new NiParticleSystemController;
        m_pkSystem->SetKeyTimeRange(0.0f, 10.0f);
        m_pkSystem->AttachToTarget(m_pkParticles);
        m_pkSystem->SetStaticBound(false);
    }

    NiParticlesData* Data() const { return m_pkParticles->GetParticleData(); }

    // A live particle at the position with the velocity (vertex = record index), as if emitted.
    NiParticleRecord& Place(unsigned short usIndex, const NiPoint3& kPosition, const NiPoint3& kVelocity)
    {
        NiParticleRecord& kRecord = const_cast<NiParticleRecord*>(m_pkSystem->GetRecords())[usIndex];
        kRecord = NiParticleRecord();
        kRecord.m_kVelocity = kVelocity;
        kRecord.m_fLifeSpan = 10.0f;
        kRecord.m_usVertexIndex = usIndex;
        Data()->GetVertices()[usIndex] = kPosition;
        return kRecord;
    }
};

// The offset of the first occurrence of the value's bytes, or -1.
template <class T>
long FindBytes(const std::vector<unsigned char>& kBytes, const T& kValue)
{
    unsigned char aucValue[sizeof(T)];
    memcpy(aucValue, &kValue, sizeof(T));
    for (size_t i = 0; i + sizeof(T) <= kBytes.size(); ++i)
        if (memcmp(&kBytes[i], aucValue, sizeof(T)) == 0)
            return static_cast<long>(i);
    return -1;
}

template <class T>
void PutBytes(std::vector<unsigned char>& kBytes, long lOffset, const T& kValue)
{
    memcpy(&kBytes[static_cast<size_t>(lOffset)], &kValue, sizeof(T));
}
