// NiTriShapeData: an indexed triangle list, three vertex indices per triangle, with optional
// shared-normal groups (vertices that also receive the face normals of another vertex).
#pragma once

#include "libs/engine/core/geometry/NiTriBasedGeomData.h"

#include <vector>

class NiTriShapeData : public NiTriBasedGeomData
{
    NiDeclareTypeRecord

        public : NiTriShapeData();
    // Adopts every array; no shared-normal groups.
    NiTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                   NiPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList);
    ~NiTriShapeData() override;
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

    // Frees the old list when it is another block; the count becomes usTriangles.
    void SetTriangles(unsigned short usTriangles, unsigned short* pusTriList);
    unsigned int GetTriListLength() const { return m_uiTriListLength; }
    unsigned short* GetTriList() const { return m_pusTriList; }
    unsigned short GetGroupCount() const { return static_cast<unsigned short>(m_kGroups.size()); }

private:
    // The vertices listed for one vertex: a run of the pool.
    struct Group
    {
        unsigned int m_uiStart;
        unsigned short m_usCount;
    };

    unsigned int m_uiTriListLength;
    unsigned short* m_pusTriList;
    std::vector<Group> m_kGroups;
    std::vector<unsigned short> m_kGroupPool;
};
