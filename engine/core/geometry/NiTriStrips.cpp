/*
 * Binds triangle-strip data to the general geometry class and sends it to the renderer's strip
 * call. It mirrors NiTriShape, differing in the data class and the draw call.
 */
#include "engine/core/geometry/NiTriStrips.h"

#include "engine/core/object/NiViewerStrings.h"
#include "engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiTriStrips, NiGeometry);

NiTriStrips::NiTriStrips() = default;

// Strips need two arrays, the length of each strip and the vertex lists, where a triangle shape
// needs a single index list.
NiTriStrips::NiTriStrips(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                         NiPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                         unsigned short* pusStripLengths, unsigned short* pusStripLists)
    : NiGeometry(new NiTriStripsData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles,
                                     usStrips, pusStripLengths, pusStripLists))
{
}

NiTriStrips::NiTriStrips(NiTriStripsData* pkData)
    : NiGeometry(pkData)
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
    NiGeometry::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiTriStrips::Display(NiCamera* pkCamera)
{
    // A null renderer means nothing is drawn. The cast relies on the model data being
    // NiTriStripsData, so data of another layout must not be bound here.
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawTriStrips(static_cast<NiTriStripsData*>(GetModelData()), m_spSkinInstance, m_kWorld,
                                  m_kWorldBound);
}
