#include "libs/engine/core/geometry/NiTriStrips.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiTriStrips, NiTriBasedGeom);

NiTriStrips::NiTriStrips() = default;

NiTriStrips::NiTriStrips(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                         NiPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                         unsigned short* pusStripLengths, unsigned short* pusStripLists)
    : NiTriBasedGeom(new NiTriStripsData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles,
                                         usStrips, pusStripLengths, pusStripLists))
{
}

NiTriStrips::NiTriStrips(NiTriStripsData* pkData)
    : NiTriBasedGeom(pkData)
{
}

NiObject* NiTriStrips::CreateObject()
{
    return new NiTriStrips;
}

NiObject* NiTriStrips::CopyForClone()
{
    NiTriStrips* pkCopy = new NiTriStrips;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiTriStrips::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTriBasedGeom::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiTriStrips::Display(NiCamera* pkCamera)
{
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawTriStrips(static_cast<NiTriStripsData*>(GetModelData()), m_spSkinInstance, m_kWorld,
                                  m_kWorldBound);
}

void NiTriStrips::GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                   NiPoint3*& pkP2)
{
    LookUpCorners(GetVertices(), usTriangle, pkP0, pkP1, pkP2);
}

void NiTriStrips::GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                   NiPoint3*& pkP2)
{
    LookUpCorners(GetWorldVertices(), usTriangle, pkP0, pkP1, pkP2);
}
