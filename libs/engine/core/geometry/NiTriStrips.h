// NiTriStrips: geometry drawn as several indexed triangle strips.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/geometry/NiTriStripsData.h"

class NiTriStrips : public NiTriBasedGeom
{
    NiDeclareTypeRecord

        public : NiTriStrips();
    // Makes the data object over the arrays and binds it.
    NiTriStrips(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                NiPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                unsigned short* pusStripLengths, unsigned short* pusStripLists);
    explicit NiTriStrips(NiTriStripsData* pkData);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void Display(NiCamera* pkCamera) override;
    void GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;
    void GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;
};
