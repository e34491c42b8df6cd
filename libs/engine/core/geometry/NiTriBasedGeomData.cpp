/*
 * Keeps the triangle count on top of the general geometry data and carries it through streaming,
 * comparison and description, in each case after the base class has done its part. Derived layouts
 * call AddFaceNormal once per triangle to build up vertex normals.
 */
#include "libs/engine/core/geometry/NiTriBasedGeomData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiTriBasedGeomData, NiGeometryData);

NiTriBasedGeomData::NiTriBasedGeomData()
    : m_usTriangles(0)
{
}

NiTriBasedGeomData::NiTriBasedGeomData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                       NiColorA* pkColor, NiPoint2* pkTexture, unsigned short usTriangles)
    : NiGeometryData(usVertices, pkVertex, pkNormal, pkColor, pkTexture)
    , m_usTriangles(usTriangles)
{
}

// Both arrays must exist and the indices must be in range. Corners (0,0,0), (1,0,0), (0,1,0) give
// (1,0,0) x (-1,1,0) = (0,0,1), so counter-clockwise corners face the viewer. Scaling before
// adding keeps large triangles from outweighing small ones.
NiPoint3 NiTriBasedGeomData::AddFaceNormal(unsigned short i0, unsigned short i1, unsigned short i2)
{
    const NiPoint3& P = m_pkVertex[i0];
    const NiPoint3& Q = m_pkVertex[i1];
    const NiPoint3& R = m_pkVertex[i2];
    NiPoint3 kNormal = (Q - P).Cross(R - Q);
    NiPoint3::FastUnitizeArray(&kNormal, 1, sizeof(NiPoint3));
    m_pkNormal[i0] += kNormal;
    m_pkNormal[i1] += kNormal;
    m_pkNormal[i2] += kNormal;
    return kNormal;
}

bool NiTriBasedGeomData::ReadFromStream(NiStream& kStream)
{
    if (!NiGeometryData::ReadFromStream(kStream))
        return false;
    kStream.GetInput().ReadUInt16(m_usTriangles);
    return !kStream.GetInput().Failed();
}

void NiTriBasedGeomData::WriteToStream(NiStream& kStream)
{
    NiGeometryData::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt16(m_usTriangles);
}

bool NiTriBasedGeomData::EqualTo(const NiObject* pkObject) const
{
    // The base comparison comes first, so the cast is not reached when it fails.
    return NiGeometryData::EqualTo(pkObject) &&
           m_usTriangles == static_cast<const NiTriBasedGeomData*>(pkObject)->m_usTriangles;
}

void NiTriBasedGeomData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiGeometryData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUShort("m_usTriangles", m_usTriangles));
}
