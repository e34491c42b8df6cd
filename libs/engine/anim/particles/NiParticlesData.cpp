/*
 * Stores, copies and streams the arrays of a particle geometry, whose live entries are packed at
 * the front. RemoveParticle keeps them packed by overwriting the removed entry with the last live
 * one, so order is not preserved. The arrays are sized by the vertex count, while the active count
 * only says how many leading entries are in use. MakeCopy first builds an object that adopts fresh
 * arrays and then restores the particle fields, because the constructor marks every vertex live.
 */
#include "libs/engine/anim/particles/NiParticlesData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiParticlesData, NiGeometryData);
NiImplementTypeRecord(NiAutoNormalParticlesData, NiParticlesData);

namespace
{
// Files older than this have two extra bytes before the radius and a four-byte size flag instead
// of a one-byte one.
constexpr unsigned int kVersion4107 = NiStream::PackVersion("4.1.0.7");

// Gives every particle the neutral factor 1. A count of zero still allocates one element, so the
// result is never null and the size array counts as present.
float* NewSizes(unsigned short usCount)
{
    float* pfSizes = new float[usCount ? usCount : 1];
    for (unsigned int i = 0; i < usCount; ++i)
        pfSizes[i] = 1.0f;
    return pfSizes;
}

template <class T>
T* CopyArray(const T* pkSource, unsigned short usCount)
{
    // Null stays null, so an optional array that the source lacks is also absent in the copy.
    if (!pkSource)
        return nullptr;
    T* pkCopy = new T[usCount ? usCount : 1];
    for (unsigned int i = 0; i < usCount; ++i)
        pkCopy[i] = pkSource[i];
    return pkCopy;
}
} // namespace

NiParticlesData::NiParticlesData()
    : m_fRadius(1.0f)
    , m_usActive(0)
    , m_pfSizes(nullptr)
{
}

NiParticlesData::NiParticlesData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                 NiColorA* pkColor)
    : NiGeometryData(usVertices, pkVertex, pkNormal, pkColor, nullptr)
    , m_fRadius(1.0f)
    , m_usActive(usVertices)
    , m_pfSizes(NewSizes(usVertices))
{
}

NiParticlesData::~NiParticlesData()
{
    delete[] m_pfSizes;
}

NiObject* NiParticlesData::CreateObject()
{
    return new NiParticlesData;
}

void NiParticlesData::SetActiveVertexCount(unsigned short usCount)
{
    m_usActive = usCount < m_usVertices ? usCount : m_usVertices;
}

void NiParticlesData::RemoveParticle(unsigned short usIndex)
{
    // An index at or past the active count names no live particle and is ignored, which also
    // covers an empty system.
    if (m_usActive == 0 || usIndex >= m_usActive)
        return;
    // With 5 live particles, removing index 1 copies entry 4 into entry 1 and leaves 4 live;
    // removing index 4 only lowers the count. The moved particle now answers to usIndex, so a
    // caller walking upwards must visit that index again, and any parallel array needs the same
    // move.
    const unsigned short usLast = static_cast<unsigned short>(m_usActive - 1);
    if (usIndex != usLast)
    {
        if (m_pkVertex)
            m_pkVertex[usIndex] = m_pkVertex[usLast];
        if (m_pkColor)
            m_pkColor[usIndex] = m_pkColor[usLast];
        if (m_pkNormal)
            m_pkNormal[usIndex] = m_pkNormal[usLast];
        if (m_pfSizes)
            m_pfSizes[usIndex] = m_pfSizes[usLast];
    }
    m_usActive = usLast;
}

// The copy must already have this object's vertex count: the active count is assigned unclamped
// and the new size array has m_usVertices entries.
void NiParticlesData::CopyParticleFields(NiParticlesData* pkCopy) const
{
    pkCopy->m_kBound = m_kBound;
    pkCopy->m_fRadius = m_fRadius;
    pkCopy->m_usActive = m_usActive;
    // Frees the array of ones that the copy's constructor made, which would otherwise leak.
    delete[] pkCopy->m_pfSizes;
    pkCopy->m_pfSizes = CopyArray(m_pfSizes, m_usVertices);
}

NiParticlesData* NiParticlesData::MakeCopy() const
{
    NiParticlesData* pkCopy =
        new NiParticlesData(m_usVertices, CopyArray(m_pkVertex, m_usVertices),
                            CopyArray(m_pkNormal, m_usVertices), CopyArray(m_pkColor, m_usVertices));
    CopyParticleFields(pkCopy);
    return pkCopy;
}

// --- Scene file ---

bool NiParticlesData::ReadFromStream(NiStream& kStream)
{
    if (!NiGeometryData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    const bool bOld = kStream.GetFileVersion() < kVersion4107;
    if (bOld)
        kIn.Skip(2);
    kIn.ReadFloat(m_fRadius);
    unsigned short usActive = 0;
    kIn.ReadUInt16(usActive);
    // A count beyond the arrays would send every later loop past their end.
    if (usActive > m_usVertices)
        kIn.MarkFailed();
    // The clamp keeps the object consistent even on a failed load: 300 active with 200 vertices
    // marks the stream failed and stores 200.
    SetActiveVertexCount(usActive);
    bool bSizes;
    if (bOld)
    {
        unsigned int uiPresent = 0;
        kIn.ReadUInt32(uiPresent);
        bSizes = uiPresent != 0;
    }
    else
    {
        unsigned char ucPresent = 0;
        kIn.ReadUInt8(ucPresent);
        bSizes = ucPresent != 0;
    }
    delete[] m_pfSizes;
    // The array exists whether or not the file carries sizes, and its entries stay 1 when there
    // are none to read. The length comes from the vertex count, so the base class must have been
    // read first.
    m_pfSizes = NewSizes(m_usVertices);
    if (bSizes && kStream.CheckRemaining(m_usVertices, 4))
        kIn.ReadFloats(m_pfSizes, m_usVertices);
    return !kIn.Failed();
}

void NiParticlesData::WriteToStream(NiStream& kStream)
{
    NiGeometryData::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteFloat(m_fRadius);
    kOut.WriteUInt16(m_usActive);
    // Follows the newer layout that ReadFromStream expects: no skipped bytes and a one-byte flag.
    kOut.WriteUInt8(m_pfSizes ? 1 : 0);
    if (m_pfSizes)
        kOut.WriteFloats(m_pfSizes, m_usVertices);
}

bool NiParticlesData::EqualTo(const NiObject* pkObject) const
{
    if (!NiGeometryData::EqualTo(pkObject))
        return false;
    const NiParticlesData* pkOther = static_cast<const NiParticlesData*>(pkObject);
    if (m_fRadius != pkOther->m_fRadius || m_usActive != pkOther->m_usActive ||
        (m_pfSizes == nullptr) != (pkOther->m_pfSizes == nullptr))
        return false;
    // The test above has established that both arrays are present or both missing. Entries past
    // the active count are compared too, so leftovers of removed particles can make two objects
    // unequal.
    if (m_pfSizes)
        for (unsigned int i = 0; i < m_usVertices; ++i)
            if (m_pfSizes[i] != pkOther->m_pfSizes[i])
                return false;
    return true;
}

void NiParticlesData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiGeometryData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeFloat("m_fRadius", m_fRadius));
    kLines.Add(DescribeUShort("m_usActive", m_usActive));
    kLines.Add(DescribePointer("m_pfSizes", m_pfSizes));
}

// --- Auto-normal data ---

NiAutoNormalParticlesData::NiAutoNormalParticlesData() = default;

NiAutoNormalParticlesData::NiAutoNormalParticlesData(unsigned short usVertices, NiPoint3* pkVertex,
                                                     NiColorA* pkColor)
    : NiParticlesData(usVertices, pkVertex, nullptr, pkColor)
{
    // The base constructor was given no normals, so the array has to be made here.
    EnsureNormals(false);
}

NiObject* NiAutoNormalParticlesData::CreateObject()
{
    return new NiAutoNormalParticlesData;
}

void NiAutoNormalParticlesData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiParticlesData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

// Normals are not copied: the constructor makes a new array, and NiAutoNormalParticles::Display
// fills the live part before drawing.
NiParticlesData* NiAutoNormalParticlesData::MakeCopy() const
{
    NiAutoNormalParticlesData* pkCopy = new NiAutoNormalParticlesData(
        m_usVertices, CopyArray(m_pkVertex, m_usVertices), CopyArray(m_pkColor, m_usVertices));
    CopyParticleFields(pkCopy);
    return pkCopy;
}
