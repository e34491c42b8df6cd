// NiGeometry: the drawable scene-graph leaf over shared model data. It keeps the property and
// effect states in force, and world-space copies of the positions and normals made on request.
// Concrete classes draw in Display through RunDisplay with their renderer operation.
#pragma once

#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/scene/NiAVObject.h"

class NiRenderer;

class NiGeometry : public NiAVObject
{
    NiDeclareTypeRecord

        public : NiGeometry();
    explicit NiGeometry(NiGeometryData* pkData);
    ~NiGeometry() override;

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;

    void ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                     bool& bRigid) override;
    bool IsVisual() const override { return true; }
    void UpdatePropertyState(NiPropertyState* pkState) override;
    void UpdateEffectState(NiDynamicEffectState* pkState) override;
    NiPointer<NiPropertyState> GetPropertyState() const override { return m_spPropertyState; }
    NiPointer<NiDynamicEffectState> GetEffectState() const override;
    void UpdateWorldBound() override;
    void UpdateWorldTransform() override;
    // Moves the active positions and normals of the model data (shared with every clone) and
    // recomputes its bound from the active positions.
    void BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative) override;

    NiPoint3* CreateWorldVertices() override;
    void UpdateWorldVertices() override;
    void DestroyWorldVertices() override;
    NiPoint3* CreateWorldNormals() override;
    void UpdateWorldNormals() override;
    void DestroyWorldNormals() override;

    NiPoint3* GetVertices() const { return m_spModelData ? m_spModelData->GetVertices() : nullptr; }
    NiPoint3* GetNormals() const { return m_spModelData ? m_spModelData->GetNormals() : nullptr; }
    NiColorA* GetColors() const { return m_spModelData ? m_spModelData->GetColors() : nullptr; }
    NiPoint2* GetTextures() const { return m_spModelData ? m_spModelData->GetTextures() : nullptr; }
    // None changes nothing; a new vertex count re-creates the world arrays that exist.
    virtual void SetModelData(NiGeometryData* pkData);
    NiGeometryData* GetModelData() const { return m_spModelData; }
    virtual void CalculateNormals();

    NiSkinInstance* GetSkinInstance() const { return m_spSkinInstance; }
    void SetSkinInstance(NiSkinInstance* pkSkinInstance) { m_spSkinInstance = pkSkinInstance; }

    NiPoint3* GetWorldVertices() const { return m_pkWorldVertex; }
    NiPoint3* GetWorldNormals() const { return m_pkWorldNormal; }

protected:
    void CopyMembers(NiGeometry* pkCopy);
    // The display sequence up to the draw call: states to the renderer, the offer to the
    // accumulator, pending controller updates and the plane mask. None when the accumulator
    // kept the object; otherwise the renderer to draw through.
    NiRenderer* PrepareDisplay(NiCamera* pkCamera);

    NiPointer<NiPropertyState> m_spPropertyState;
    NiPointer<NiDynamicEffectState> m_spEffectState;
    NiPointer<NiGeometryData> m_spModelData;
    NiPointer<NiSkinInstance> m_spSkinInstance;
    NiPoint3* m_pkWorldVertex;
    NiPoint3* m_pkWorldNormal;
    bool m_bWorldVerticesStale;
    bool m_bWorldNormalsStale;
};

typedef NiPointer<NiGeometry> NiGeometryPtr;
