// NiTriBasedGeomData: geometry data made of triangles, with uniform access to each triangle's
// corners whatever the layout, and the face normal the normal calculations share.
#pragma once

#include "libs/engine/core/geometry/NiGeometryData.h"

class NiTriBasedGeomData : public NiGeometryData
{
    NiDeclareTypeRecord

        public : NiTriBasedGeomData();
    NiTriBasedGeomData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                       NiPoint2* pkTexture, unsigned short usTriangles);

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    virtual void SetActiveTriangleCount(unsigned short) {}
    virtual unsigned short GetActiveTriangleCount() const { return m_usTriangles; }
    virtual void GetTriangleIndices(unsigned short, unsigned short&, unsigned short&, unsigned short&) const
    {
    }
    // The index lists the renderer draws: their number, their lengths (none for a plain
    // triangle list), all indices and their count; unchanged outputs where there are none.
    virtual void GetIndexLists(unsigned short&, unsigned short*&, unsigned short*&, unsigned int&) const {}

    unsigned short GetTriangleCount() const { return m_usTriangles; }

protected:
    // Adds the unit face normal (Q - P) x (R - Q) of the corners to their three normals and
    // answers it.
    NiPoint3 AddFaceNormal(unsigned short i0, unsigned short i1, unsigned short i2);

    unsigned short m_usTriangles;
};
