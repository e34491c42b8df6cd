#include "libs/engine/core/geometry/NiTriStripsData.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/stream/NiStream.h"

#include <cstring>

NiImplementTypeRecord(NiTriStripsData, NiTriBasedGeomData);

namespace
{
// The last strip reached by a triangle lookup, so that walking triangles in order does not
// restart from the first strip each time. One thread at a time.
struct StripWalkCache
{
    unsigned int m_uiDataID = 0;
    unsigned short m_usTriangle = 0xFFFF; // the triangle last asked for
    unsigned short m_usStrip = 0;
    unsigned short m_usStripFirstTriangle = 0;
    unsigned int m_uiStripStart = 0; // first index of the strip in the lists
};
StripWalkCache g_kStripCache;
} // namespace

NiTriStripsData::NiTriStripsData()
    : m_usStrips(0)
    , m_pusStripLengths(nullptr)
    , m_pusStripLists(nullptr)
{
}

NiTriStripsData::NiTriStripsData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal,
                                 NiColorA* pkColor, NiPoint2* pkTexture, unsigned short usTriangles,
                                 unsigned short usStrips, unsigned short* pusStripLengths,
                                 unsigned short* pusStripLists)
    : NiTriBasedGeomData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles)
    , m_usStrips(usStrips)
    , m_pusStripLengths(pusStripLengths)
    , m_pusStripLists(pusStripLists)
{
}

NiTriStripsData::~NiTriStripsData()
{
    if (g_kStripCache.m_uiDataID == GetUniqueID())
        g_kStripCache = StripWalkCache();
    delete[] m_pusStripLengths;
    delete[] m_pusStripLists;
}

NiObject* NiTriStripsData::CreateObject()
{
    return new NiTriStripsData;
}

unsigned int NiTriStripsData::GetStripListLength() const
{
    return m_usTriangles + 2u * m_usStrips;
}

void NiTriStripsData::SetStrips(unsigned short usStrips, unsigned short* pusStripLengths,
                                unsigned short* pusStripLists)
{
    if (m_pusStripLengths != pusStripLengths)
        delete[] m_pusStripLengths;
    if (m_pusStripLists != pusStripLists)
        delete[] m_pusStripLists;
    m_usStrips = usStrips;
    m_pusStripLengths = pusStripLengths;
    m_pusStripLists = pusStripLists;
    if (g_kStripCache.m_uiDataID == GetUniqueID())
        g_kStripCache = StripWalkCache();
}

void NiTriStripsData::GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                         unsigned short& i2) const
{
    StripWalkCache& kCache = g_kStripCache;
    unsigned int uiStrip = 0;
    unsigned int uiFirst = 0; // first triangle of the strip
    unsigned int uiStart = 0;
    if (kCache.m_uiDataID == GetUniqueID() && kCache.m_usTriangle != 0xFFFF &&
        usTriangle == kCache.m_usTriangle + 1u)
    {
        uiStrip = kCache.m_usStrip;
        uiFirst = kCache.m_usStripFirstTriangle;
        uiStart = kCache.m_uiStripStart;
    }
    unsigned int d = usTriangle - uiFirst;
    // Strips shorter than 3 indices hold no triangle.
    if (!m_pusStripLengths || !m_pusStripLists)
        uiStrip = m_usStrips;
    while (uiStrip < m_usStrips)
    {
        const unsigned int uiLength = m_pusStripLengths[uiStrip];
        const unsigned int uiTriangles = uiLength >= 2 ? uiLength - 2 : 0;
        if (d < uiTriangles)
            break;
        d -= uiTriangles;
        uiFirst += uiTriangles;
        uiStart += uiLength;
        ++uiStrip;
    }
    if (uiStrip >= m_usStrips)
    {
        i0 = i1 = i2 = 0;
        return;
    }
    const unsigned short* s = m_pusStripLists + uiStart;
    if (d & 1)
    {
        i0 = s[d + 1];
        i1 = s[d];
    }
    else
    {
        i0 = s[d];
        i1 = s[d + 1];
    }
    i2 = s[d + 2];
    kCache.m_uiDataID = GetUniqueID();
    kCache.m_usTriangle = usTriangle;
    kCache.m_usStrip = static_cast<unsigned short>(uiStrip);
    kCache.m_usStripFirstTriangle = static_cast<unsigned short>(uiFirst);
    kCache.m_uiStripStart = uiStart;
}

void NiTriStripsData::GetIndexLists(unsigned short& usLists, unsigned short*& pusLengths,
                                    unsigned short*& pusIndices, unsigned int& uiIndices) const
{
    usLists = m_usStrips;
    pusLengths = m_pusStripLengths;
    pusIndices = m_pusStripLists;
    uiIndices = GetStripListLength();
}

void NiTriStripsData::CalculateNormals()
{
    if (!m_pkVertex)
        return;
    EnsureNormals(true);
    for (unsigned short t = 0; t < m_usTriangles && m_pusStripLists; ++t)
    {
        unsigned short i0, i1, i2;
        GetTriangleIndices(t, i0, i1, i2);
        AddFaceNormal(i0, i1, i2);
    }
    NiPoint3::FastUnitizeArray(m_pkNormal, m_usVertices, sizeof(NiPoint3));
    MarkChanged(CHANGED_NORMALS);
}

bool NiTriStripsData::ReadFromStream(NiStream& kStream)
{
    if (!NiTriBasedGeomData::ReadFromStream(kStream))
        return false;
    NiBoundedReader& kIn = kStream.GetInput();
    delete[] m_pusStripLengths;
    delete[] m_pusStripLists;
    m_pusStripLengths = m_pusStripLists = nullptr;
    if (!kIn.ReadUInt16(m_usStrips) || !m_usStrips)
        return !kIn.Failed();
    if (!kStream.CheckRemaining(m_usStrips, 2))
        return false;
    m_pusStripLengths = new unsigned short[m_usStrips];
    unsigned int uiSum = 0;
    for (unsigned short i = 0; i < m_usStrips; ++i)
    {
        kIn.ReadUInt16(m_pusStripLengths[i]);
        // A strip shorter than two indices would not fit the list length rule.
        if (m_pusStripLengths[i] < 2)
            kIn.MarkFailed();
        uiSum += m_pusStripLengths[i];
    }
    // The lengths must add up to the list the triangle count gives.
    const unsigned int uiLength = GetStripListLength();
    if (kIn.Failed() || uiSum != uiLength || !kStream.CheckRemaining(uiLength, 2))
    {
        kIn.MarkFailed();
        return false;
    }
    m_pusStripLists = new unsigned short[uiLength];
    for (unsigned int i = 0; i < uiLength; ++i)
        if (kIn.ReadUInt16(m_pusStripLists[i]) && m_pusStripLists[i] >= m_usVertices)
            kIn.MarkFailed();
    return !kIn.Failed();
}

void NiTriStripsData::WriteToStream(NiStream& kStream)
{
    NiTriBasedGeomData::WriteToStream(kStream);
    NiBinaryWriter& kOut = kStream.GetOutput();
    const unsigned short usStrips = (m_pusStripLengths && m_pusStripLists) ? m_usStrips : 0;
    kOut.WriteUInt16(usStrips);
    if (!usStrips)
        return;
    for (unsigned short i = 0; i < usStrips; ++i)
        kOut.WriteUInt16(m_pusStripLengths[i]);
    for (unsigned int i = 0; i < GetStripListLength(); ++i)
        kOut.WriteUInt16(m_pusStripLists[i]);
}

bool NiTriStripsData::EqualTo(const NiObject* pkObject) const
{
    if (!NiTriBasedGeomData::EqualTo(pkObject))
        return false;
    const NiTriStripsData* pkOther = static_cast<const NiTriStripsData*>(pkObject);
    if (m_usStrips != pkOther->m_usStrips)
        return false;
    if (!m_usStrips)
        return true;
    if (!m_pusStripLengths || !pkOther->m_pusStripLengths || !m_pusStripLists || !pkOther->m_pusStripLists)
        return m_pusStripLengths == pkOther->m_pusStripLengths && m_pusStripLists == pkOther->m_pusStripLists;
    return memcmp(m_pusStripLengths, pkOther->m_pusStripLengths, m_usStrips * 2u) == 0 &&
           memcmp(m_pusStripLists, pkOther->m_pusStripLists, GetStripListLength() * 2u) == 0;
}

void NiTriStripsData::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTriBasedGeomData::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
    kLines.Add(DescribeUShort("m_usStrips", m_usStrips));
    kLines.Add(DescribePointer("m_pusStripLengths", m_pusStripLengths));
    kLines.Add(DescribePointer("m_pusStripLists", m_pusStripLists));
}
