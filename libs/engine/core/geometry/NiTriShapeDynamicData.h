// NiTriShapeDynamicData: a triangle list of which only the leading vertices and triangles are
// in use; the used part can shrink and grow within the arrays.
#pragma once

#include "libs/engine/core/geometry/NiTriShapeData.h"

class NiTriShapeDynamicData : public NiTriShapeData
{
    NiDeclareTypeRecord

        public : NiTriShapeDynamicData();
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Counts past the arrays are cut to the arrays' counts.
    void SetActiveVertexCount(unsigned short usCount) override;
    unsigned short GetActiveVertexCount() const override { return m_usActiveVertices; }
    void SetActiveTriangleCount(unsigned short usCount) override;
    unsigned short GetActiveTriangleCount() const override { return m_usActiveTriangles; }

private:
    unsigned short m_usActiveVertices;
    unsigned short m_usActiveTriangles;
};
