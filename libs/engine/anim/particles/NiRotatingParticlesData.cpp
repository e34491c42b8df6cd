/*
 * Extends the particle data with a rotation array and keeps it matched to the arrays of the base
 * class. Removal, loading, saving and comparison each pair the base class's work with the same
 * work on the rotations, and all rely on the shared counts m_usActive and m_usVertices. The object
 * owns the array and may have none, so null is tested before an element is read.
 */
#include "libs/engine/anim/particles/NiRotatingParticlesData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiRotatingParticlesData, NiParticlesData);

namespace
{
constexpr unsigned int kVersion4100 = NiStream::PackVersion("4.1.0.0");

// A null source stays null, so a missing array is still missing in the copy; a zero count still
// allocates one element.
template <class T>
T* CopyArray(const T* pkSource, unsigned short usCount)
{
    if (!pkSource)
        return nullptr;
    T* pkCopy = new T[usCount ? usCount : 1];
    for (unsigned int i = 0; i < usCount; ++i)
        pkCopy[i] = pkSource[i];
    return pkCopy;
}
} // namespace

NiRotatingParticlesData::NiRotatingParticlesData()
    : m_pkRotations(nullptr)
{
}

NiRotatingParticlesData::NiRotatingParticlesData(unsigned short usVertices, NiPoint3* pkVertex,
                                                 NiPoint3* pkNormal, NiColorA* pkColor)
    : NiParticlesData(usVertices, pkVertex, pkNormal, pkColor)
    , m_pkRotations(new NiQuaternion[usVertices ? usVertices : 1])
{
}

NiRotatingParticlesData::~NiRotatingParticlesData()
{
    delete[] m_pkRotations;
}

NiObject* NiRotatingParticlesData::CreateObject()
{
    return new NiRotatingParticlesData;
}

void NiRotatingParticlesData::RemoveParticle(unsigned short usIndex)
{
    // This comes before the base call because it needs m_usActive to still count the particle
    // being removed. With 5 active, removing 2 copies rotation 4 into slot 2; removing 4 moves
    // nothing.
    if (m_pkRotations && m_usActive && usIndex < m_usActive - 1)
        m_pkRotations[usIndex] = m_pkRotations[m_usActive - 1];
    NiParticlesData::RemoveParticle(usIndex);
}

NiParticlesData* NiRotatingParticlesData::MakeCopy() const
{
    NiRotatingParticlesData* pkCopy = new NiRotatingParticlesData;
    CopyArraysInto(pkCopy);
    return pkCopy;
}

void NiRotatingParticlesData::CopyArraysInto(NiRotatingParticlesData* pkCopy) const
{
    pkCopy->ReplaceArrays(m_usVertices, CopyArray(m_pkVertex, m_usVertices),
                          CopyArray(m_pkNormal, m_usVertices), CopyArray(m_pkColor, m_usVertices), nullptr);
    // The target may already hold rotations, so they are freed before the pointer is replaced.
    delete[] pkCopy->m_pkRotations;
    pkCopy->m_pkRotations = CopyArray(m_pkRotations, m_usVertices);
    CopyParticleFields(pkCopy);
}

// --- Scene file ---

bool NiRotatingParticlesData::ReadFromStream(NiStream& kStream)
{
    if (!NiParticlesData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    bool bPresent;
    if (kStream.GetFileVersion() < kVersion4100)
    {
        unsigned int uiPresent = 0;
        kIn.ReadUInt32(uiPresent);
        bPresent = uiPresent != 0;
    }
    else
    {
        unsigned char ucPresent = 0;
        kIn.ReadUInt8(ucPresent);
        bPresent = ucPresent != 0;
    }
    delete[] m_pkRotations;
    m_pkRotations = new NiQuaternion[m_usVertices ? m_usVertices : 1]; // identity
    // Each rotation takes 16 bytes, four floats. If none are stored or the check fails, the new
    // array keeps its initial values.
    if (bPresent && kStream.CheckRemaining(m_usVertices, 16))
        for (unsigned int i = 0; i < m_usVertices; ++i)
            m_pkRotations[i].ReadFromStream(kStream);
    return !kIn.Failed();
}

void NiRotatingParticlesData::WriteToStream(NiStream& kStream)
{
    NiParticlesData::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt8(m_pkRotations ? 1 : 0);
    if (m_pkRotations)
        for (unsigned int i = 0; i < m_usVertices; ++i)
            m_pkRotations[i].WriteToStream(kStream);
}

bool NiRotatingParticlesData::EqualTo(const NiObject* pkObject) const
{
    if (!NiParticlesData::EqualTo(pkObject))
        return false;
    const NiRotatingParticlesData* pkOther = static_cast<const NiRotatingParticlesData*>(pkObject);
    // Both must have an array or both lack one, so the loop below never reads through null.
    if ((m_pkRotations == nullptr) != (pkOther->m_pkRotations == nullptr))
        return false;
    if (m_pkRotations)
        for (unsigned int i = 0; i < m_usVertices; ++i)
            if (m_pkRotations[i] != pkOther->m_pkRotations[i])
                return false;
    return true;
}

void NiRotatingParticlesData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticlesData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}
