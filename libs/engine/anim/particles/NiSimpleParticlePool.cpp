/*
 * Makes the records up front and passes out pointers to them, the most recently returned first.
 */
#include "libs/engine/anim/particles/NiSimpleParticlePool.h"

NiSimpleParticlePool::NiSimpleParticlePool(unsigned int uiCount)
    : m_kRecords(uiCount, NiSimpleParticle{})
{
    m_kFree.reserve(uiCount);
    for (NiSimpleParticle& kRecord : m_kRecords)
        m_kFree.push_back(&kRecord);
}

NiSimpleParticle* NiSimpleParticlePool::Take()
{
    if (m_kFree.empty())
        return nullptr;
    NiSimpleParticle* pkRecord = m_kFree.back();
    m_kFree.pop_back();
    return pkRecord;
}

// Each taken record must come back only once: a second return would list it twice and give it to
// two takers.
void NiSimpleParticlePool::Return(NiSimpleParticle* pkParticle)
{
    if (pkParticle)
        m_kFree.push_back(pkParticle);
}
