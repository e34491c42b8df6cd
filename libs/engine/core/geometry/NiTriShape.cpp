/*
 * Binds an indexed triangle list to the scene: drawing hands its data, skin and world placement to
 * the renderer, and triangle queries go through the shared corner lookup of the base class. Model
 * and world lookups differ only in the position array they pass. RemapVertices rebuilds the vertex
 * arrays in a new order and leaves the indices alone, so the caller has to rewrite them before the
 * shape is used again.
 */
#include "libs/engine/core/geometry/NiTriShape.h"

#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/render/NiRenderer.h"

NiImplementTypeRecord(NiTriShape, NiTriBasedGeom);

NiTriShape::NiTriShape() = default;

NiTriShape::NiTriShape(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                       NiPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList)
    : NiTriBasedGeom(
          new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usTriangles, pusTriList))
{
}

NiTriShape::NiTriShape(NiTriShapeData* pkData)
    : NiTriBasedGeom(pkData)
{
}

NiObject* NiTriShape::CreateObject()
{
    return new NiTriShape;
}

NiObject* NiTriShape::CopyForClone()
{
    NiTriShape* pkCopy = new NiTriShape;
    CopyMembers(pkCopy);
    return pkCopy;
}

void NiTriShape::DescribeFields(NiTArray<char*>& kLines) const
{
    NiTriBasedGeom::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

// Nothing is drawn when PrepareDisplay gives no renderer. The downcast is unchecked, so the bound
// data must be a NiTriShapeData.
void NiTriShape::Display(NiCamera* pkCamera)
{
    if (NiRenderer* pkRenderer = PrepareDisplay(pkCamera))
        pkRenderer->DrawTriShape(static_cast<NiTriShapeData*>(GetModelData()), m_spSkinInstance, m_kWorld,
                                 m_kWorldBound);
}

void NiTriShape::GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2)
{
    LookUpCorners(GetVertices(), usTriangle, pkP0, pkP1, pkP2);
}

void NiTriShape::GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2)
{
    LookUpCorners(GetWorldVertices(), usTriangle, pkP0, pkP1, pkP2);
}

// aiMap needs an entry for each old vertex. With usVertices 2 and a map of 1, -1, 0, vertex 0
// moves to place 1, vertex 1 is dropped and vertex 2 moves to place 0. If two vertices share a
// place, the later one wins.
void NiTriShape::RemapVertices(unsigned short usVertices, const int* aiMap)
{
    NiGeometryData* pkData = GetModelData();
    if (!pkData || !aiMap)
        return;
    const unsigned short usOld = pkData->GetVertexCount();
    const unsigned short usSets = pkData->GetTextureSets();
    // An array is made only where the data has one, so absent attributes stay absent.
    NiPoint3* pkVertex = pkData->GetVertices() ? new NiPoint3[usVertices] : nullptr;
    NiPoint3* pkNormal = pkData->GetNormals() ? new NiPoint3[usVertices] : nullptr;
    NiColorA* pkColor = pkData->GetColors() ? new NiColorA[usVertices] : nullptr;
    NiPoint2* pkTexture = pkData->GetTextures() && usSets
                              ? new NiPoint2[static_cast<unsigned int>(usSets) * usVertices]
                              : nullptr;
    for (unsigned short i = 0; i < usOld; ++i)
    {
        // Places outside the new arrays are dropped like -1.
        const int iTo = aiMap[i];
        if (iTo < 0 || iTo >= usVertices)
            continue;
        if (pkVertex)
            pkVertex[iTo] = pkData->GetVertices()[i];
        if (pkNormal)
            pkNormal[iTo] = pkData->GetNormals()[i];
        if (pkColor)
            pkColor[iTo] = pkData->GetColors()[i];
        // Texture sets lie one after another, so the stride changes with the vertex count. Going
        // from 4 vertices to 3, set 1 of vertex 2 moving to place 0 is read at 1*4+2 = 6 and
        // written at 1*3+0 = 3.
        for (unsigned int s = 0; pkTexture && s < usSets; ++s)
            pkTexture[s * usVertices + iTo] = pkData->GetTextures()[s * usOld + i];
    }
    // Comes after the copying, which still reads the old arrays.
    pkData->ReplaceArrays(usVertices, pkVertex, pkNormal, pkColor, pkTexture);
    pkData->SetTextureSets(pkTexture ? usSets : 0);
}
