// NiLinesData: vertices joined by line segments. A non-zero connect flag at vertex i joins it
// to vertex i + 1; at the last vertex it joins it to vertex 0. Lines have no normals.
#pragma once

#include "libs/engine/core/geometry/NiGeometryData.h"

class NiLinesData : public NiGeometryData
{
    NiDeclareTypeRecord

        public : NiLinesData();
    // Adopts the arrays; without flags, even vertices join the next one (independent segments
    // 0-1, 2-3, ...).
    NiLinesData(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
                unsigned char* pucFlags);
    ~NiLinesData() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void CalculateNormals() override {}

    unsigned char* GetFlags() const { return m_pkFlags; }

private:
    unsigned char* m_pkFlags;
};
