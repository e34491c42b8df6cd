/*
 * Owns the vertex arrays of a drawable and keeps their counts and bound in step with them. Arrays
 * arrive through the constructor, ReplaceArrays or the scene file, and each must come from new[],
 * because they are released with delete[]. Every array is optional, and a null pointer means it is
 * absent. Reading and writing follow one fixed field order, with an older layout accepted on
 * reading only.
 */
#include "libs/engine/core/geometry/NiGeometryData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiGeometryData, NiObject);

namespace
{
constexpr unsigned int kVersion4100 = NiStream::PackVersion("4.1.0.0");
// Starts at 1 and rises with each object constructed, so the first object gets 1, the second 2.
unsigned int g_uiNextUniqueID = 1;

// The presence flag of an array: 4 bytes in old files, one byte since.
bool ReadPresent(NiStream& kStream)
{
    if (kStream.GetFileVersion() < kVersion4100)
    {
        unsigned int uiValue = 0;
        kStream.GetInput().ReadUInt32(uiValue);
        return uiValue != 0;
    }
    unsigned char ucValue = 0;
    kStream.GetInput().ReadUInt8(ucValue);
    return ucValue != 0;
}

// Reads uiCount records of uiFloats floats each into a new array; none (input failed) when
// they are not all there.
template <class T>
T* ReadRecords(NiStream& kStream, unsigned int uiCount, unsigned int uiFloats)
{
    // Checked before allocating, so a count larger than the remaining input is refused without
    // reserving memory for it. The size is in bytes: 100 positions of 3 floats need 1200.
    if (!kStream.CheckRemaining(uiCount, uiFloats * 4))
        return nullptr;
    T* pkArray = new T[uiCount];
    // Fills the array as one run of floats, so T must consist of exactly uiFloats floats with no
    // padding.
    kStream.GetInput().ReadFloats(reinterpret_cast<float*>(pkArray), uiCount * uiFloats);
    return pkArray;
}

template <class T>
bool SameArrays(const T* pkA, const T* pkB, unsigned int uiCount)
{
    // Two missing arrays are equal; a missing one never equals a present one.
    if (!pkA || !pkB)
        return pkA == pkB;
    for (unsigned int i = 0; i < uiCount; ++i)
        if (pkA[i] != pkB[i])
            return false;
    return true;
}
} // namespace

NiGeometryData::NiGeometryData()
    : m_usVertices(0)
    , m_usTextureSets(0)
    , m_pkVertex(nullptr)
    , m_pkNormal(nullptr)
    , m_pkColor(nullptr)
    , m_pkTexture(nullptr)
    , m_uiUniqueID(g_uiNextUniqueID++)
    , m_uiChangeFlags(0)
    , m_pvRendererData(nullptr)
{
    m_kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
}

NiGeometryData::NiGeometryData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                               NiColorA* pkColor, NiPoint2* pkTexture)
    : NiGeometryData()
{
    m_usVertices = usVertices;
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    m_pkColor = pkColor;
    m_pkTexture = pkTexture;
    m_usTextureSets = pkTexture ? 1 : 0;
    ComputeBound();
}

NiGeometryData::~NiGeometryData()
{
    // The renderer is told while the arrays and the renderer data pointer are still in place.
    NiRenderer::NotifyGeometryDataDestroyed(this);
    FreeArrays();
}

void NiGeometryData::FreeArrays()
{
    delete[] m_pkVertex;
    delete[] m_pkNormal;
    delete[] m_pkColor;
    delete[] m_pkTexture;
    // Cleared because ReadFromStream frees the arrays of a live object and may not load all of
    // them again.
    m_pkVertex = m_pkNormal = nullptr;
    m_pkColor = nullptr;
    m_pkTexture = nullptr;
}

void NiGeometryData::ComputeBound()
{
    if (m_usVertices && m_pkVertex)
        m_kBound.ComputeFromPoints(m_usVertices, m_pkVertex);
    else
        m_kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
}

void NiGeometryData::ReplaceArrays(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                   NiColorA* pkColor, NiPoint2* pkTexture)
{
    // Passing the current pointer keeps that array, so a caller can swap the normals alone. A kept
    // array must still have room for usVertices entries.
    if (m_pkVertex != pkVertex)
        delete[] m_pkVertex;
    if (m_pkNormal != pkNormal)
        delete[] m_pkNormal;
    if (m_pkColor != pkColor)
        delete[] m_pkColor;
    if (m_pkTexture != pkTexture)
        delete[] m_pkTexture;
    m_pkVertex = pkVertex;
    m_pkNormal = pkNormal;
    m_pkColor = pkColor;
    m_pkTexture = pkTexture;
    m_usVertices = usVertices;
    // Falls back to a single set each time, so a caller with several sets must call SetTextureSets
    // afterwards.
    m_usTextureSets = pkTexture ? 1 : 0;
    // Without positions the previous bound is kept, not reset.
    if (pkVertex)
        ComputeBound();
}

NiPoint2* NiGeometryData::GetTextureSet(unsigned short usSet) const
{
    if (!m_pkTexture || usSet >= m_usTextureSets)
        return nullptr;
    // Sets lie one after another: with 100 vertices, set 2 starts at entry 200. The cast keeps the
    // product unsigned, as two large 16-bit values could overflow an int.
    return m_pkTexture + static_cast<unsigned int>(usSet) * m_usVertices;
}

void NiGeometryData::EnsureNormals(bool bClear)
{
    // An existing array is kept. Without bClear no values are assigned here, so the caller has to
    // fill a newly made array.
    if (!m_pkNormal)
        m_pkNormal = new NiPoint3[m_usVertices];
    if (bClear)
        for (unsigned int i = 0; i < m_usVertices; ++i)
            m_pkNormal[i] = NiPoint3(0.0f, 0.0f, 0.0f);
}

// --- Scene file ---

bool NiGeometryData::ReadFromStream(NiStream& kStream)
{
    if (!NiObject::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    FreeArrays();
    // Stays 0 unless the texture array is really loaded, so the count never promises sets that are
    // not there.
    m_usTextureSets = 0;
    kIn.ReadUInt16(m_usVertices);
    if (ReadPresent(kStream))
        m_pkVertex = ReadRecords<NiPoint3>(kStream, m_usVertices, 3);
    if (ReadPresent(kStream))
        m_pkNormal = ReadRecords<NiPoint3>(kStream, m_usVertices, 3);
    // The bound sits between the normals and the colours in the file; WriteToStream keeps the same
    // place.
    m_kBound.ReadFromStream(kStream);
    if (ReadPresent(kStream))
        m_pkColor = ReadRecords<NiColorA>(kStream, m_usVertices, 4);
    unsigned short usSets = 0;
    kIn.ReadUInt16(usSets);
    if (kStream.GetFileVersion() < kVersion4100)
        kIn.Skip(4); // the old texture pointer
    if (usSets && !kIn.Failed())
    {
        // All sets are read as one block: 2 sets of 100 vertices make 200 records of 2 floats, or
        // 1600 bytes.
        m_pkTexture = ReadRecords<NiPoint2>(kStream, static_cast<unsigned int>(usSets) * m_usVertices, 2);
        if (m_pkTexture)
            m_usTextureSets = usSets;
    }
    return !kIn.Failed();
}

void NiGeometryData::WriteToStream(NiStream& kStream)
{
    NiObject::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    kOut.WriteUInt16(m_usVertices);
    kOut.WriteUInt8(m_pkVertex ? 1 : 0);
    if (m_pkVertex)
        kOut.WriteFloats(&m_pkVertex[0].x, 3u * m_usVertices);
    kOut.WriteUInt8(m_pkNormal ? 1 : 0);
    if (m_pkNormal)
        kOut.WriteFloats(&m_pkNormal[0].x, 3u * m_usVertices);
    m_kBound.WriteToStream(kStream);
    kOut.WriteUInt8(m_pkColor ? 1 : 0);
    if (m_pkColor)
        kOut.WriteFloats(&m_pkColor[0].r, 4u * m_usVertices);
    // Without a texture array the count is written as 0, and the reader then expects no
    // coordinates.
    const unsigned short usSets = m_pkTexture ? m_usTextureSets : 0;
    kOut.WriteUInt16(usSets);
    if (usSets)
        kOut.WriteFloats(&m_pkTexture[0].x, 2u * usSets * m_usVertices);
}

bool NiGeometryData::EqualTo(const NiObject* pkObject) const
{
    if (!NiObject::EqualTo(pkObject))
        return false;
    const NiGeometryData* pkOther = static_cast<const NiGeometryData*>(pkObject);
    // Besides being cheap, this ensures equal counts, so the array comparisons below cannot run
    // past the shorter side. The unique id, change flags and renderer data are left out of the
    // comparison.
    if (m_usVertices != pkOther->m_usVertices || m_kBound != pkOther->m_kBound ||
        m_usTextureSets != pkOther->m_usTextureSets)
        return false;
    return SameArrays(m_pkVertex, pkOther->m_pkVertex, m_usVertices) &&
           SameArrays(m_pkNormal, pkOther->m_pkNormal, m_usVertices) &&
           SameArrays(m_pkColor, pkOther->m_pkColor, m_usVertices) &&
           SameArrays(m_pkTexture, pkOther->m_pkTexture,
                      static_cast<unsigned int>(m_usTextureSets) * m_usVertices);
}

void NiGeometryData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUShort("m_usVertices", m_usVertices));
    // Arrays are described by pointer alone, with no length passed, so their elements are not
    // listed.
    kLines.Add(DescribePointer("m_pkVertex", m_pkVertex));
    kLines.Add(DescribePointer("m_pkNormal", m_pkNormal));
    kLines.Add(DescribeBound("m_kBound", m_kBound));
    kLines.Add(DescribePointer("m_pkColor", m_pkColor));
    kLines.Add(DescribeUShort("m_usTextureSets", m_usTextureSets));
    kLines.Add(DescribePointer("m_pkTexture", m_pkTexture));
}
