// NiTriStrip: geometry drawn as one strip whose vertex order is the strip.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeom.h"
#include "libs/engine/core/geometry/NiTriStripData.h"

class NiTriStrip : public NiTriBasedGeom
{
    NiDeclareTypeRecord

        public : NiTriStrip();
    explicit NiTriStrip(NiTriStripData* pkData);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void Display(NiCamera* pkCamera) override;
    // Corners i, i + 1, i + 2 for every triangle, odd ones unswapped.
    void GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;
    void GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                          NiPoint3*& pkP2) override;
};
