#include "libs/engine/core/geometry/NiTriangles.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiTriangles, NiTriBasedGeom);

NiTriangles::NiTriangles() = default;

NiTriangles::NiTriangles(NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor, NiPoint2* pkTexture,
                         unsigned short usTriangles)
    : NiTriBasedGeom(new NiTrianglesData(pkVertex, pkNormal, pkColor, pkTexture, usTriangles))
{
}

NiObject* NiTriangles::CreateObject()
{
    return new NiTriangles;
}

NiObject* NiTriangles::CopyForClone()
{
    NiTriangles* pkCopy = new NiTriangles;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiTriangles::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTriBasedGeom::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiTriangles::Display(NiCamera* pkCamera)
{
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawTriangles(static_cast<NiTrianglesData*>(GetModelData()), m_kWorld, m_kWorldBound);
}

void NiTriangles::GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                   NiPoint3*& pkP2)
{
    const unsigned int i = 3u * usTriangle;
    CornersAt(GetVertices(), i, i + 1, i + 2, pkP0, pkP1, pkP2);
}

void NiTriangles::GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                   NiPoint3*& pkP2)
{
    const unsigned int i = 3u * usTriangle;
    CornersAt(GetWorldVertices(), i, i + 1, i + 2, pkP0, pkP1, pkP2);
}
