/*
 * Loads and saves one particle record in its 40-byte file form: nine floats (36 bytes) and two
 * 16-bit integers (4 bytes). Read and Write must go through the fields in the same order, since
 * nothing in the bytes marks them.
 */
#include "libs/engine/anim/particles/NiParticleRecord.h"

#include "libs/engine/core/stream/NiBinaryWriter.h"
#include "libs/engine/core/stream/NiBoundedReader.h"

void NiParticleRecord::Read(NiBoundedReader& kIn)
{
    kIn.ReadFloats(&m_kVelocity.x, 3);
    kIn.ReadFloats(&m_kRotationAxis.x, 3);
    kIn.ReadFloat(m_fAge);
    kIn.ReadFloat(m_fLifeSpan);
    kIn.ReadFloat(m_fLastUpdate);
    kIn.ReadUInt16(m_usGeneration);
    kIn.ReadUInt16(m_usVertexIndex);
}

void NiParticleRecord::Write(NiBinaryWriter& kOut) const
{
    kOut.WriteFloats(&m_kVelocity.x, 3);
    kOut.WriteFloats(&m_kRotationAxis.x, 3);
    kOut.WriteFloat(m_fAge);
    kOut.WriteFloat(m_fLifeSpan);
    kOut.WriteFloat(m_fLastUpdate);
    kOut.WriteUInt16(m_usGeneration);
    kOut.WriteUInt16(m_usVertexIndex);
}
