// NiParticleRecord: what the particle system controller keeps per particle besides the vertex
// arrays: velocity, age and lifespan, the spawn generation and the vertex it belongs to.
// 40 bytes, which is also its scene-file form.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class NiBoundedReader;
class NiBinaryWriter;

struct NiParticleRecord
{
    NiPoint3 m_kVelocity;     // units per second
    NiPoint3 m_kRotationAxis; // the rotation modifier's axis
    float m_fAge = 0.0f;
    float m_fLifeSpan = 0.0f; // the particle dies when its age exceeds this
    float m_fLastUpdate = 0.0f;
    unsigned short m_usGeneration = 0; // 0 emitted, parent's + 1 spawned
    unsigned short m_usVertexIndex = 0;

    static constexpr unsigned int kFileSize = 40;

    bool operator==(const NiParticleRecord& kOther) const
    {
        return m_kVelocity == kOther.m_kVelocity && m_kRotationAxis == kOther.m_kRotationAxis &&
               m_fAge == kOther.m_fAge && m_fLifeSpan == kOther.m_fLifeSpan &&
               m_fLastUpdate == kOther.m_fLastUpdate && m_usGeneration == kOther.m_usGeneration &&
               m_usVertexIndex == kOther.m_usVertexIndex;
    }
    bool operator!=(const NiParticleRecord& kOther) const { return !operator==(kOther); }

    void Read(NiBoundedReader& kIn);
    void Write(NiBinaryWriter& kOut) const;
};
