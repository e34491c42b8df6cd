/*
 * Keeps one connect flag per vertex beside the base geometry arrays and carries the flags through
 * loading, saving, comparison and destruction. The flag array is owned here, and its length always
 * follows the vertex count, which the base class must read first.
 */
#include "libs/engine/core/geometry/NiLinesData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiLinesData, NiGeometryData);

NiLinesData::NiLinesData()
    : m_pkFlags(nullptr)
{
}

NiLinesData::NiLinesData(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor,
                         NiPoint2* pkTexture, unsigned char* pucFlags)
    : NiGeometryData(usVertices, pkVertex, nullptr, pkColor, pkTexture)
    , m_pkFlags(pucFlags)
{
    if (m_pkFlags)
        return;
    // At least one byte is allocated, so even zero vertices leave a non-null array.
    m_pkFlags = new unsigned char[usVertices ? usVertices : 1];
    // Four vertices get 1, 0, 1, 0: segments 0-1 and 2-3, with no line from 1 to 2.
    for (unsigned int i = 0; i < usVertices; ++i)
        m_pkFlags[i] = (i & 1) ? 0 : 1;
}

NiLinesData::~NiLinesData()
{
    delete[] m_pkFlags;
}

NiObject* NiLinesData::CreateObject()
{
    return new NiLinesData;
}

bool NiLinesData::ReadFromStream(NiStream& kStream)
{
    if (!NiGeometryData::ReadFromStream(kStream))
        return false;
    // The pointer is cleared along with the free, because the return below would otherwise leave
    // the destructor a dangling array.
    delete[] m_pkFlags;
    m_pkFlags = nullptr;
    if (!kStream.CheckRemaining(m_usVertices, 1))
        return false;
    m_pkFlags = new unsigned char[m_usVertices ? m_usVertices : 1];
    for (unsigned int i = 0; i < m_usVertices; ++i)
        kStream.GetInput().ReadUInt8(m_pkFlags[i]);
    return !kStream.GetInput().Failed();
}

void NiLinesData::WriteToStream(NiStream& kStream)
{
    NiGeometryData::WriteToStream(kStream);
    // Missing flags are written as zeros, since the reader expects one byte per vertex.
    for (unsigned int i = 0; i < m_usVertices; ++i)
        kStream.GetOutput().WriteUInt8(m_pkFlags ? m_pkFlags[i] : 0);
}

bool NiLinesData::EqualTo(const NiObject* pkObject) const
{
    if (!NiGeometryData::EqualTo(pkObject))
        return false;
    const NiLinesData* pkOther = static_cast<const NiLinesData*>(pkObject);
    if (!m_pkFlags || !pkOther->m_pkFlags)
        return !m_pkFlags && !pkOther->m_pkFlags;
    // Raw bytes are compared, so flags 1 and 2 differ although both connect.
    return memcmp(m_pkFlags, pkOther->m_pkFlags, m_usVertices) == 0;
}

void NiLinesData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiGeometryData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribePointer("m_pkFlags", m_pkFlags));
}
