#include "libs/engine/core/geometry/NiTriStripData.h"

#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiTriStripData, NiTriBasedGeomData);

NiTriStripData::NiTriStripData()
    : m_usActive(0)
{
}

NiObject* NiTriStripData::CreateObject()
{
    return new NiTriStripData;
}

void NiTriStripData::SetActiveVertexCount(unsigned short usCount)
{
    if (usCount < 3)
        m_usActive = 0;
    else if (usCount >= m_usVertices)
        m_usActive = m_usTriangles;
    else
        m_usActive = static_cast<unsigned short>(usCount - 2);
}

unsigned short NiTriStripData::GetActiveVertexCount() const
{
    return m_usActive ? static_cast<unsigned short>(m_usActive + 2) : 0;
}

void NiTriStripData::SetActiveTriangleCount(unsigned short usCount)
{
    m_usActive = usCount < m_usTriangles ? usCount : m_usTriangles;
}

void NiTriStripData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                        unsigned short& i2) const
{
    if (usTriangle >= m_usTriangles)
    {
        i0 = i1 = i2 = 0;
        return;
    }
    const unsigned short usNext = static_cast<unsigned short>(usTriangle + 1);
    const unsigned short usLast = static_cast<unsigned short>(usTriangle + 2);
    i0 = usTriangle;
    i1 = (usTriangle & 1) ? usLast : usNext;
    i2 = (usTriangle & 1) ? usNext : usLast;
}

void NiTriStripData::CalculateNormals()
{
    if (!m_pkVertex)
        return;
    EnsureNormals(true);
    for (unsigned short t = 0; t < m_usActive; ++t)
    {
        unsigned short i0, i1, i2;
        GetTriangleIndices(t, i0, i1, i2);
        AddFaceNormal(i0, i1, i2);
    }
    NiPoint3::FastUnitizeArray(m_pkNormal, GetActiveVertexCount(), sizeof(NiPoint3));
    MarkChanged(CHANGED_NORMALS);
}

bool NiTriStripData::ReadFromStream(NiStream& kStream)
{
    if (!NiTriBasedGeomData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadUInt16(m_usActive);
    // The strip's triangles need two vertices more than their count; only they can be in use.
    if ((m_usTriangles && m_usTriangles + 2u > m_usVertices) || m_usActive > m_usTriangles)
        kIn.MarkFailed();
    return !kIn.Failed();
}

void NiTriStripData::WriteToStream(NiStream& kStream)
{
    NiTriBasedGeomData::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt16(m_usActive);
}
