// NiTextureEffect: a projected light or shadow, an environment map or a fog map: a texture
// projected onto the affected subtree through a projection in the effect's own space, with
// an optional clipping plane.
#pragma once

#include "libs/engine/core/scene/NiDynamicEffect.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/render/NiTexture.h"

// Holds the projection and the clipping plane twice. The model values have setters; the world
// values have getters only, because UpdateProjection derives them from the model values and the
// world transform. The world values are therefore as recent as the last UpdateProjection.
class NiTextureEffect : public NiDynamicEffect
{
    NiDeclareTypeRecord

        public : enum TextureMode {
            // Only the first value is written out and the rest count up to 3, so an entry inserted
            // in the middle would renumber those after it.
            PROJECTED_LIGHT = 0,
            PROJECTED_SHADOW,
            ENVIRONMENT_MAP,
            FOG_MAP
        };
    // m_eCoordMode and SetTextureCoordGen use a plain int, so the compiler does not reject a
    // number outside 0 to 4.
    enum CoordGenType
    {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE,
        SPHERE_MAP,
        SPECULAR_CUBE_MAP,
        DIFFUSE_CUBE_MAP
    };

    NiTextureEffect();
    ~NiTextureEffect() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    // The world transform, then the world projection.
    void UpdateWorldTransform() override;

    // Derives the world projection and the world plane from the world transform; raises
    // the revision.
    void UpdateProjection();

    const NiMatrix3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const NiMatrix3& kMatrix);
    const NiPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const NiPoint3& kTranslation);
    const NiMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const NiPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }

    // Hands out a raw pointer; the effect's own hold on the texture is m_spTexture.
    NiTexture* GetEffectTexture() const { return m_spTexture; }
    void SetEffectTexture(NiTexture* pkTexture);
    int GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(int eFilter);
    int GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(int eClamp);
    int GetTextureType() const { return m_eTextureMode; }
    void SetTextureType(int eMode);
    int GetTextureCoordGen() const { return m_eCoordMode; }
    void SetTextureCoordGen(int eMode);
    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool bEnable);
    const NiPlane& GetModelClippingPlane() const { return m_kModelPlane; }
    void SetModelClippingPlane(const NiPlane& kPlane);
    // Has no setter: change the model plane instead and let UpdateProjection derive this one.
    const NiPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }
    short GetL() const { return m_sL; }
    short GetK() const { return m_sK; }
    // Sets both values in one call. To change just one, pass the other's current value from GetL
    // or GetK.
    void SetLK(short sL, short sK);

private:
    NiMatrix3 m_kModelProjMat;
    NiPoint3 m_kModelProjTrans;
    NiMatrix3 m_kWorldProjMat;
    NiPoint3 m_kWorldProjTrans;
    NiPointer<NiTexture> m_spTexture;
    int m_eFilter;
    int m_eClamp;
    int m_eTextureMode;
    int m_eCoordMode;
    // Stored apart from the plane, so the flag by itself says nothing about what m_kModelPlane
    // holds.
    bool m_bPlaneEnable;
    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;
    short m_sL;
    short m_sK;
};
