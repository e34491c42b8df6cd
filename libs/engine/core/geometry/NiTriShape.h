// NiTriShape: geometry drawn as an indexed triangle list.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"

class NiTriShape : public NiTriBasedGeom
{
    NiDeclareTypeRecord

        public : NiTriShape();
    // Makes the data object over the arrays and binds it.
    NiTriShape(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
               NiPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList);
    explicit NiTriShape(NiTriShapeData* pkData);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void Display(NiCamera* pkCamera) override;
    void GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;
    void GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;

    // Moves old vertex i to place aiMap[i] of new arrays of usVertices entries (-1 drops it);
    // the index list is left for the caller to rewrite.
    virtual void RemapVertices(unsigned short usVertices, const int* aiMap);
};
