#include "libs/engine/core/geometry/NiTriShapeDynamicData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiTriShapeDynamicData, NiTriShapeData);

NiTriShapeDynamicData::NiTriShapeDynamicData()
    : m_usActiveVertices(0)
    , m_usActiveTriangles(0)
{
}

NiObject* NiTriShapeDynamicData::CreateObject()
{
    return new NiTriShapeDynamicData;
}

void NiTriShapeDynamicData::SetActiveVertexCount(unsigned short usCount)
{
    m_usActiveVertices = usCount < m_usVertices ? usCount : m_usVertices;
}

void NiTriShapeDynamicData::SetActiveTriangleCount(unsigned short usCount)
{
    m_usActiveTriangles = usCount < m_usTriangles ? usCount : m_usTriangles;
}

bool NiTriShapeDynamicData::ReadFromStream(NiStream& kStream)
{
    if (!NiTriShapeData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    kIn.ReadUInt16(m_usActiveVertices);
    kIn.ReadUInt16(m_usActiveTriangles);
    // The used part must lie within the arrays.
    if (m_usActiveVertices > m_usVertices || m_usActiveTriangles > m_usTriangles)
        kIn.MarkFailed();
    return !kIn.Failed();
}

void NiTriShapeDynamicData::WriteToStream(NiStream& kStream)
{
    NiTriShapeData::WriteToStream(kStream);
    kStream.GetOutput().WriteUInt16(m_usActiveVertices);
    kStream.GetOutput().WriteUInt16(m_usActiveTriangles);
}

bool NiTriShapeDynamicData::EqualTo(const NiObject* pkObject) const
{
    if (!NiTriShapeData::EqualTo(pkObject))
        return false;
    const NiTriShapeDynamicData* pkOther = static_cast<const NiTriShapeDynamicData*>(pkObject);
    return m_usActiveVertices == pkOther->m_usActiveVertices &&
           m_usActiveTriangles == pkOther->m_usActiveTriangles;
}

void NiTriShapeDynamicData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTriShapeData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUShort("m_usActiveVertices", m_usActiveVertices));
    kLines.Add(DescribeUShort("m_usActiveTriangles", m_usActiveTriangles));
}
