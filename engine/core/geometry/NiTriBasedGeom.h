// NiTriBasedGeom: geometry drawn as triangles, whatever their layout. It answers ray picks at
// triangle level and keeps the box tree over its triangles once one is asked for.
#pragma once

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"

class OBBRoot;

class NiTriBasedGeom : public NiGeometry
{
    NiDeclareTypeRecord

        public : ~NiTriBasedGeom() override;

    void DescribeFields(NiTArray<char*>& kLines) const override;
    bool FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker) override;
    // Drops the box tree, which was built over the old data.
    void SetModelData(NiGeometryData* pkData) override;

    // Builds the box tree over the triangles when there is none; the argument goes to the tree.
    virtual OBBRoot* CreateOBBTree(int iBuildArgument);
    virtual void DestroyOBBTree();
    OBBRoot* GetOBBRoot() const { return m_pkOBBRoot; }

    // The three corner positions of a triangle in the model positions or the world-vertex
    // array; three nones when the array is missing or the triangle is not there.
    virtual void GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2) = 0;
    virtual void GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2) = 0;

    NiTriBasedGeomData* GetTriData() const { return static_cast<NiTriBasedGeomData*>(GetModelData()); }

protected:
    NiTriBasedGeom();
    explicit NiTriBasedGeom(NiTriBasedGeomData* pkData);

    void CopyMembers(NiTriBasedGeom* pkCopy);
    // The corners of every triangle from the data's lookup, three per triangle, into a new list.
    unsigned short* BuildTriangleList() const;
    // Corner positions by vertex index; nones when an index is past the array.
    void CornersAt(NiPoint3* pkArray, unsigned int i0, unsigned int i1, unsigned int i2, NiPoint3*& pkP0,
                   NiPoint3*& pkP1, NiPoint3*& pkP2) const;
    // The same with the corners the data's triangle lookup gives.
    void LookUpCorners(NiPoint3* pkArray, unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                       NiPoint3*& pkP2) const;

    OBBRoot* m_pkOBBRoot;

private:
    bool PickTriangles(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker);
};
