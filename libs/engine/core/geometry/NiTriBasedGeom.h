// NiTriBasedGeom: geometry drawn as triangles, whatever their layout. It answers ray picks and
// collision queries at triangle level and keeps the box tree over its triangles once one is
// asked for.
#pragma once

#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/geometry/NiTriBasedGeomData.h"

struct CollisionQuerySide;
class OBBTree;

class NiTriBasedGeom : public NiGeometry
{
    NiDeclareTypeRecord

        public : ~NiTriBasedGeom() override;

    void DescribeFields(NiTArray<char*>& kLines) const override;
    bool FindRayIntersections(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker) override;
    // Drops the box tree, which was built over the old data.
    void SetModelData(NiGeometryData* pkData) override;
    // Drops the box tree too: its boxes were fitted to the model positions before the move.
    void BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative) override;
    // Drops the box tree too: its leaves point into the world vertices.
    void DestroyWorldVertices() override;
    // Triangle-level collision queries, by the two objects' collision modes.
    bool TestCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;
    int FindCollisions(float fTime, CollisionQuerySide& kThis, CollisionQuerySide& kOther) override;

    // Builds the box tree over the triangles when there is none (or its world vertices were
    // reallocated); the bin size goes to the tree.
    OBBTree* CreateOBBTree(int iBinSize) override;
    void DestroyOBBTree() override;
    OBBTree* GetOBBRoot() const { return m_pkOBBRoot; }

    // The three corner positions of a triangle in the model positions or the world-vertex
    // array; three nones when the array is missing or the triangle is not there.
    virtual void GetModelTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2) = 0;
    virtual void GetWorldTriangle(unsigned short usTriangle, NiPoint3*& pkP0, NiPoint3*& pkP1,
                                  NiPoint3*& pkP2) = 0;

    NiTriBasedGeomData* GetTriData() const { return static_cast<NiTriBasedGeomData*>(GetModelData()); }

    // Records a ray hit of a triangle at a model-space point (ray parameter fT, weights fU and
    // fV of corners 1 and 2) with what the picker asks for: point, triangle and corners, texture
    // coordinate, colour and normal, in its coordinates; the record becomes the last result.
    // False (nothing recorded) for a triangle outside the active ones or with a corner past the
    // vertices.
    bool AddPickResult(ScenePicker& kPicker, unsigned short usTriangle, const NiPoint3& kModelPoint, float fT,
                       float fU, float fV);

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

    OBBTree* m_pkOBBRoot;
    // The world-vertex array the tree's leaves point into.
    const NiPoint3* m_pkTreeVertices;

private:
    bool PickTriangles(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker);
    bool PickThroughOBBTree(const NiPoint3& kOrigin, const NiPoint3& kDir, ScenePicker& kPicker);
    // The collision walk of two triangle geometries by their modes (TestCollisions with bFind
    // false, else FindCollisions), and of this geometry against any other object.
    int CollideGeometries(bool bFind, float fTime, NiTriBasedGeom& kOther, CollisionQuerySide& kThis,
                          CollisionQuerySide& kOtherSide);
    int CollideWithVolume(bool bFind, float fTime, NiAVObject& kOther, CollisionQuerySide& kThis,
                          CollisionQuerySide& kOtherSide);
};
