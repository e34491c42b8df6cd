#include "libs/engine/core/geometry/NiTrianglesData.h"

#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiTrianglesData, NiTriBasedGeomData);

namespace
{
// The most triangles whose three vertices a 16-bit count can number.
constexpr unsigned short kMaxTriangles = 0xFFFF / 3;
} // namespace

NiTrianglesData::NiTrianglesData()
    : m_usActive(0)
{
}

NiTrianglesData::NiTrianglesData(NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                                 NiPoint2* pkTexture, unsigned short usTriangles)
    : NiTriBasedGeomData(
          static_cast<unsigned short>(3u * (usTriangles < kMaxTriangles ? usTriangles : kMaxTriangles)),
          pkVertex, pkNormal, pkColor, pkTexture, usTriangles < kMaxTriangles ? usTriangles : kMaxTriangles)
    , m_usActive(m_usTriangles)
{
}

NiObject* NiTrianglesData::CreateObject()
{
    return new NiTrianglesData;
}

void NiTrianglesData::SetActiveVertexCount(unsigned short usCount)
{
    const unsigned short usWhole = usCount / 3;
    m_usActive = usWhole < m_usTriangles ? usWhole : m_usTriangles;
}

void NiTrianglesData::SetActiveTriangleCount(unsigned short usCount)
{
    m_usActive = usCount < m_usTriangles ? usCount : m_usTriangles;
}

void NiTrianglesData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                         unsigned short& i2) const
{
    if (usTriangle >= m_usTriangles)
    {
        i0 = i1 = i2 = 0;
        return;
    }
    i0 = static_cast<unsigned short>(3u * usTriangle);
    i1 = static_cast<unsigned short>(i0 + 1);
    i2 = static_cast<unsigned short>(i0 + 2);
}

void NiTrianglesData::CalculateNormals()
{
    if (!m_pkVertex)
        return;
    EnsureNormals(false);
    for (unsigned int t = 0; t < m_usTriangles && 3u * t + 2 < m_usVertices; ++t)
    {
        const NiPoint3& P = m_pkVertex[3 * t];
        const NiPoint3& Q = m_pkVertex[3 * t + 1];
        const NiPoint3& R = m_pkVertex[3 * t + 2];
        NiPoint3 kNormal = (Q - P).Cross(R - Q);
        NiPoint3::FastUnitizeArray(&kNormal, 1, sizeof(NiPoint3));
        m_pkNormal[3 * t] = m_pkNormal[3 * t + 1] = m_pkNormal[3 * t + 2] = kNormal;
    }
    MarkChanged(CHANGED_NORMALS);
}

bool NiTrianglesData::ReadFromStream(NiStream& kStream)
{
    if (!NiTriBasedGeomData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadUInt16(m_usActive);
    // Every triangle needs its own three vertices, and only those can be in use.
    if (3u * m_usTriangles > m_usVertices || m_usActive > m_usTriangles)
        kIn.MarkFailed();
    return !kIn.Failed();
}

void NiTrianglesData::WriteToStream(NiStream& kStream)
{
    NiTriBasedGeomData::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt16(m_usActive);
}
