// NiTrianglesData: independent triangles, triangle i made of vertices 3i, 3i + 1 and 3i + 2; the
// leading triangles are in use.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeomData.h"

class NiTrianglesData : public NiTriBasedGeomData
{
    NiDeclareTypeRecord

        public : NiTrianglesData();
    // Adopts every array: three vertices per triangle, all in use.
    NiTrianglesData(NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor, NiPoint2* pkTexture,
                    unsigned short usTriangles);
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;

    void SetActiveVertexCount(unsigned short usCount) override;
    unsigned short GetActiveVertexCount() const override
    {
        return static_cast<unsigned short>(3u * m_usActive);
    }
    void SetActiveTriangleCount(unsigned short usCount) override;
    unsigned short GetActiveTriangleCount() const override { return m_usActive; }
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    // Flat: each triangle's three vertices get its unit face normal.
    void CalculateNormals() override;

private:
    unsigned short m_usActive;
};
