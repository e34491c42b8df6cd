// NiTriangles: geometry drawn as independent vertex triples.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/geometry/NiTrianglesData.h"

class NiTriangles : public NiTriBasedGeom
{
    NiDeclareTypeRecord

        public : NiTriangles();
    // Makes the data object over the arrays and binds it.
    NiTriangles(NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor, NiPoint2* pkTexture,
                unsigned short usTriangles);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void Display(NiCamera* pkCamera) override;
    void GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;
    void GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;
};
