/*
 * Stores three indices per triangle in an array it owns, and serves them to corner lookups, the
 * renderer and the normal calculation. The list length is kept at three times the triangle count
 * by the constructor and SetTriangles, and a stream that breaks this is refused. Shared-normal
 * groups come in by streaming alone: each is a run in one common pool, and CalculateNormals uses
 * them to spread face normals to further vertices.
 */
#include "libs/engine/core/geometry/NiTriShapeData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiTriShapeData, NiTriBasedGeomData);

NiTriShapeData::NiTriShapeData()
    : m_uiTriListLength(0)
    , m_pusTriList(nullptr)
{
}

// The list must come from new[] and hold 3 * usTriangles indices, since the destructor frees it
// with delete[]. The length needs the wider type: 65535 triangles make 196605 indices.
NiTriShapeData::NiTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                               NiColorA* pkColor, NiPoint2* pkTexture, unsigned short usTriangles,
                               unsigned short* pusTriList)
    : NiTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles)
    , m_uiTriListLength(3u * usTriangles)
    , m_pusTriList(pusTriList)
{
}

NiTriShapeData::~NiTriShapeData()
{
    delete[] m_pusTriList;
}

NiObject* NiTriShapeData::CreateObject()
{
    return new NiTriShapeData;
}

void NiTriShapeData::SetTriangles(unsigned short usTriangles, unsigned short* pusTriList)
{
    // Passing the current list again with a new count is allowed; without this check it would be
    // freed and then kept.
    if (m_pusTriList != pusTriList)
        delete[] m_pusTriList;
    m_pusTriList = pusTriList;
    m_usTriangles = usTriangles;
    m_uiTriListLength = 3u * usTriangles;
}

void NiTriShapeData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                        unsigned short& i2) const
{
    // A missing list or a triangle past the end gives 0, 0, 0, which a caller cannot tell from a
    // triangle with all corners at vertex 0.
    if (!m_pusTriList || usTriangle >= m_usTriangles)
    {
        i0 = i1 = i2 = 0;
        return;
    }
    // Triangle 2 starts at entry 6 and takes entries 6, 7 and 8.
    const unsigned short* pusCorner = m_pusTriList + 3u * usTriangle;
    i0 = pusCorner[0];
    i1 = pusCorner[1];
    i2 = pusCorner[2];
}

void NiTriShapeData::GetIndexLists(unsigned short& usLists, unsigned short*& pusLengths,
                                   unsigned short*& pusIndices, unsigned int& uiIndices) const
{
    // Counts the active triangles, not the stored ones. The null lengths mark a plain triangle
    // list, and the indices handed out still belong to this object.
    usLists = GetActiveTriangleCount();
    pusLengths = nullptr;
    pusIndices = m_pusTriList;
    uiIndices = 3u * usLists;
}

void NiTriShapeData::CalculateNormals()
{
    if (!m_pkVertex)
        return;
    EnsureNormals(true);
    // Groups are looked up by vertex index, so they are used only when there is exactly one per
    // vertex.
    const bool bGroups = m_kGroups.size() == m_usVertices;
    const unsigned short usTriangles = GetActiveTriangleCount();
    for (unsigned short t = 0; t < usTriangles && m_pusTriList; ++t)
    {
        unsigned short aus[3];
        GetTriangleIndices(t, aus[0], aus[1], aus[2]);
        const NiPoint3 kFace = AddFaceNormal(aus[0], aus[1], aus[2]);
        if (!bGroups)
            continue;
        for (unsigned short usCorner : aus)
        {
            // The corner itself was served by AddFaceNormal; this adds the same face normal to the
            // vertices its group lists. A group with start 10 and count 2 reaches the vertices
            // named in pool entries 10 and 11.
            const Group& kGroup = m_kGroups[usCorner];
            for (unsigned int k = 0; k < kGroup.m_usCount; ++k)
                m_pkNormal[m_kGroupPool[kGroup.m_uiStart + k]] += kFace;
        }
    }
    // Scaling waits until all faces are added, because the entries are running sums until then.
    NiPoint3::FastUnitizeArray(m_pkNormal, GetActiveVertexCount(), sizeof(NiPoint3));
    MarkChanged(CHANGED_NORMALS);
}

bool NiTriShapeData::ReadFromStream(NiStream& kStream)
{
    if (!NiTriBasedGeomData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    // Old indices and groups are dropped before reading, so loading into a filled object neither
    // leaks the list nor mixes in old runs.
    delete[] m_pusTriList;
    m_pusTriList = nullptr;
    m_kGroups.clear();
    m_kGroupPool.clear();
    kIn.ReadUInt32(m_uiTriListLength);
    // The list must hold exactly the triangles, each index naming a vertex.
    if (m_uiTriListLength != 3u * m_usTriangles)
        kIn.MarkFailed();
    // The remaining input is checked against the length, at two bytes per index, before memory is
    // taken for it.
    if (m_uiTriListLength && !kIn.Failed() && kStream.CheckRemaining(m_uiTriListLength, 2))
    {
        m_pusTriList = new unsigned short[m_uiTriListLength];
        // With 4 vertices the highest index accepted is 3.
        for (unsigned int i = 0; i < m_uiTriListLength; ++i)
            if (kIn.ReadUInt16(m_pusTriList[i]) && m_pusTriList[i] >= m_usVertices)
                kIn.MarkFailed();
    }
    unsigned short usGroups = 0;
    kIn.ReadUInt16(usGroups);
    if (kIn.Failed() || !kStream.CheckRemaining(usGroups, 2))
        return false;
    m_kGroups.resize(usGroups);
    for (Group& kGroup : m_kGroups)
    {
        unsigned short usCount = 0;
        if (!kIn.ReadUInt16(usCount) || !kStream.CheckRemaining(usCount, 2))
            return false;
        // The run starts where the pool ends at this moment, so this must precede the push_back
        // calls. Counts of 2, 0 and 3 give starts 0, 2 and 2.
        kGroup.m_uiStart = static_cast<unsigned int>(m_kGroupPool.size());
        kGroup.m_usCount = usCount;
        for (unsigned short k = 0; k < usCount; ++k)
        {
            unsigned short usIndex = 0;
            if (kIn.ReadUInt16(usIndex) && usIndex >= m_usVertices)
                kIn.MarkFailed();
            m_kGroupPool.push_back(usIndex);
        }
    }
    return !kIn.Failed();
}

void NiTriShapeData::WriteToStream(NiStream& kStream)
{
    NiTriBasedGeomData::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    // Without a list a length of 0 is written, whatever the stored length, so the length always
    // matches the indices that follow.
    const unsigned int uiLength = m_pusTriList ? m_uiTriListLength : 0;
    kOut.WriteUInt32(uiLength);
    for (unsigned int i = 0; i < uiLength; ++i)
        kOut.WriteUInt16(m_pusTriList[i]);
    kOut.WriteUInt16(static_cast<unsigned short>(m_kGroups.size()));
    // Only counts and members are written; the starts follow from the counts when reading.
    for (const Group& kGroup : m_kGroups)
    {
        kOut.WriteUInt16(kGroup.m_usCount);
        for (unsigned int k = 0; k < kGroup.m_usCount; ++k)
            kOut.WriteUInt16(m_kGroupPool[kGroup.m_uiStart + k]);
    }
}

bool NiTriShapeData::EqualTo(const NiObject* pkObject) const
{
    if (!NiTriBasedGeomData::EqualTo(pkObject))
        return false;
    const NiTriShapeData* pkOther = static_cast<const NiTriShapeData*>(pkObject);
    if (m_uiTriListLength != pkOther->m_uiTriListLength)
        return false;
    // Reached with equal lengths: a missing list equals only another missing list, and memcmp is
    // not given a null pointer.
    if (!m_pusTriList || !pkOther->m_pusTriList)
        return m_pusTriList == pkOther->m_pusTriList;
    return memcmp(m_pusTriList, pkOther->m_pusTriList, m_uiTriListLength * 2u) == 0;
}

void NiTriShapeData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTriBasedGeomData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUnsigned("m_uiTriListLength", m_uiTriListLength));
    kLines.Add(DescribePointer("m_pusTriList", m_pusTriList));
}
