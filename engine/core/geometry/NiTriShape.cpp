/*
 * Binds triangle-list data to the general geometry class and sends it to the renderer's
 * triangle-list call. Construction, cloning and most of the description are left to NiGeometry.
 */
#include "engine/core/geometry/NiTriShape.h"

#include "engine/core/object/NiViewerStrings.h"
#include "engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiTriShape, NiGeometry);

NiTriShape::NiTriShape() = default;

NiTriShape::NiTriShape(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                       NiPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList)
    : NiGeometry(
          new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles, pusTriList))
{
}

NiTriShape::NiTriShape(NiTriShapeData* pkData)
    : NiGeometry(pkData)
{
}

NiObject* NiTriShape::CreateObject()
{
    return new NiTriShape;
}

NiObject* NiTriShape::CopyForClone()
{
    NiTriShape* pkCopy = new NiTriShape;
    // No CopyMembers is declared in this class, so the inherited one does the copying.
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiTriShape::DescribeFields(NiTArray<char*>& kLines) const
{
    NiGeometry::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiTriShape::Display(NiCamera* pkCamera)
{
    // Nothing is drawn when PrepareDisplay returns null. The cast relies on the bound model data
    // being NiTriShapeData, as both data constructors ensure.
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawTriShape(static_cast<NiTriShapeData*>(GetModelData()), m_spSkinInstance, m_kWorld,
                                 m_kWorldBound);
}
