#include "libs/engine/core/geometry/NiTriStrip.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiTriStrip, NiTriBasedGeom);

NiTriStrip::NiTriStrip() = default;

NiTriStrip::NiTriStrip(NiTriStripData* pkData)
    : NiTriBasedGeom(pkData)
{
}

NiObject* NiTriStrip::CreateObject()
{
    return new NiTriStrip;
}

NiObject* NiTriStrip::CopyForClone()
{
    NiTriStrip* pkCopy = new NiTriStrip;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiTriStrip::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTriBasedGeom::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiTriStrip::Display(NiCamera* pkCamera)
{
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawTriStrip(static_cast<NiTriStripData*>(GetModelData()), m_kWorld, m_kWorldBound);
}

void NiTriStrip::GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2)
{
    CornersAt(GetVertices(), usTriangle, usTriangle + 1u, usTriangle + 2u, pkP0, pkP1, pkP2);
}

void NiTriStrip::GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2)
{
    CornersAt(GetWorldVertices(), usTriangle, usTriangle + 1u, usTriangle + 2u, pkP0, pkP1, pkP2);
}
