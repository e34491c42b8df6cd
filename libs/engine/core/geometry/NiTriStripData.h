// NiTriStripData: one strip whose vertex order is the strip: triangle i uses vertices i, i + 1
// and i + 2, every odd one with its first two corners swapped; the leading triangles are in use.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeomData.h"

class NiTriStripData : public NiTriBasedGeomData
{
    NiDeclareTypeRecord

        public : NiTriStripData();
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;

    void SetActiveVertexCount(unsigned short usCount) override;
    unsigned short GetActiveVertexCount() const override;
    void SetActiveTriangleCount(unsigned short usCount) override;
    unsigned short GetActiveTriangleCount() const override { return m_usActive; }
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    void CalculateNormals() override;

private:
    unsigned short m_usActive;
};
