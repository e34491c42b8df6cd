// NiTriShape: geometry drawn as an indexed triangle list.
#pragma once

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiTriShapeData.h"

class NiTriShape : public NiGeometry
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
};
