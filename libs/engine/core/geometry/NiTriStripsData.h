// NiTriStripsData: several indexed triangle strips; a strip of L indices holds L - 2
// triangles, every odd one with its first two corners swapped.
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeomData.h"

class NiTriStripsData : public NiTriBasedGeomData
{
    NiDeclareTypeRecord

        public : NiTriStripsData();
    // Adopts every array.
    NiTriStripsData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                    NiPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                    unsigned short* pusStripLengths, unsigned short* pusStripLists);
    ~NiTriStripsData() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    void CalculateNormals() override;
    void GetIndexLists(unsigned short& usLists, unsigned short*& pusLengths, unsigned short*& pusIndices,
                       unsigned int& uiIndices) const override;

    // Frees the old arrays that are other blocks; the triangle count stays.
    void SetStrips(unsigned short usStrips, unsigned short* pusStripLengths, unsigned short* pusStripLists);
    unsigned short GetStripCount() const { return m_usStrips; }
    unsigned short* GetStripLengths() const { return m_pusStripLengths; }
    unsigned short* GetStripLists() const { return m_pusStripLists; }
    // Number of indices in all strips together.
    unsigned int GetStripListLength() const;

private:
    unsigned short m_usStrips;
    unsigned short* m_pusStripLengths;
    unsigned short* m_pusStripLists;
};
