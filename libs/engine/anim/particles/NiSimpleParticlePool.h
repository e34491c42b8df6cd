// NiSimpleParticlePool: the particle records of one or more simple particle systems, made once;
// systems take records from its free list and give them back.
#pragma once

#include "libs/engine/anim/particles/NiSimpleParticle.h"
#include "libs/engine/core/object/NiRefObject.h"

#include <vector>

class NiSimpleParticlePool : public NiRefObject
{
public:
    // n zeroed records, every one free.
    explicit NiSimpleParticlePool(unsigned int uiCount);

    // The last free record, or none when every record is taken.
    NiSimpleParticle* Take();
    void Return(NiSimpleParticle* pkParticle);

    unsigned int GetFreeCount() const { return static_cast<unsigned int>(m_kFree.size()); }

private:
    std::vector<NiSimpleParticle> m_kRecords; // never resized: the free list points into it
    std::vector<NiSimpleParticle*> m_kFree;
};
