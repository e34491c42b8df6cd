// NiDX8TexturePipelineManager: owns the default texture pipeline and chooses the pipeline of
// each draw; resets the device's eight texture stages; keeps the per-kind stage operation
// tables, the pass-blend alpha properties and the fog properties of multi-pass drawing, and the
// device limits every pipeline reads.
#pragma once

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/properties/NiFogProperty.h"
#include "libs/engine/render/dx8/NiDX8Api.h"
#include "libs/engine/render/dx8/NiDX8Pass.h"
#include "libs/engine/render/dx8/NiDX8TexturePipeline.h"

class NiDX8TexturePipelineManager : public NiRefObject
{
public:
    // The target's device, cache and texture manager are used; its limits are taken from the caps.
    static NiDX8TexturePipelineManager* Create(const NiDX8StageTarget& kTarget, const NiD3D::Caps& kCaps);
    ~NiDX8TexturePipelineManager() override;

    // Sets every stage of the device to its start state and applies the default pass.
    void ResetDeviceStages();

    // The pipeline of the property state's renderer-specific data when it carries one, else the
    // default pipeline.
    void SelectPipeline(const NiPropertyState* pkState);
    // None selects the default pipeline; a change of pipeline resets its effects.
    void SelectPipeline(NiDX8TexturePipeline* pkPipeline, const NiPropertyState* pkState);
    unsigned int ConfigurePasses(const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                 unsigned int uiTextureSets);
    unsigned int SetupPass();
    // Bind the shaders of the pass just set up, through the cache; a vertex shader handle
    // falls back to the vertex format. ApplyVertexShader answers the handle (0: nothing bound).
    void ApplyPixelShader();
    unsigned int ApplyVertexShader(unsigned int uiFVF);
    unsigned int ApplyExtraStates();
    unsigned int EndDraw();
    void ResetForFrame();

    // The camera that texture effects are projected from: the rotation whose columns are its
    // world right, up and direction vectors, and its world location.
    void SetEffectCamera(const NiPoint3& kDirection, const NiPoint3& kUp, const NiPoint3& kRight,
                         const NiPoint3& kLocation);
    const NiMatrix3& GetCameraRotation() const { return m_kCameraRotation; }
    const NiPoint3& GetCameraLocation() const { return m_kCameraLocation; }

    void SetClamp(int eClamp, NiDX8TextureStage& kStage) const { kStage.SetClamp(eClamp); }
    void SetFilter(int eFilter, NiDX8TextureStage& kStage) const { kStage.SetFilter(eFilter); }

    // The six operations (colour op, args 1 and 2, alpha op, args 1 and 2) of a stage kind as
    // the first stage of a pass, respectively as a later stage.
    const unsigned int* GetFirstStageOps(int iKind) const;
    const unsigned int* GetChainedStageOps(int iKind) const;
    // How a pass whose first stage has the kind is blended onto the earlier passes.
    NiAlphaProperty* GetPassBlend(int iKind) const;
    NiFogProperty* GetBlackFog() const { return m_spBlackFog; }
    NiFogProperty* GetNoFog() const { return m_spNoFog; }
    unsigned int GetBumpOperation() const { return m_uiBumpOp; }
    unsigned int GetPerspectiveFlags() const { return m_uiPerspectiveFlags; }

    const NiDX8StageTarget& GetTarget() const { return m_kTarget; }
    NiDX8TexturePipeline* GetCurrentPipeline() const { return m_spCurrent; }
    NiDX8TexturePipeline* GetDefaultPipeline() const { return m_spDefault; }
    NiDX8Pass* GetDefaultPass() const { return m_spDefaultPass; }

private:
    NiDX8TexturePipelineManager(const NiDX8StageTarget& kTarget, const NiD3D::Caps& kCaps);

    NiDX8StageTarget m_kTarget;
    NiDX8TexturePipelinePtr m_spCurrent;
    NiDX8TexturePipelinePtr m_spDefault;
    NiDX8TextureStagePtr m_aspDefaultStages[3];
    NiDX8PassPtr m_spDefaultPass;
    unsigned int m_aauiFirstOps[NiDX8TextureStage::KIND_COUNT][6];
    unsigned int m_aauiChainedOps[NiDX8TextureStage::KIND_COUNT][6];
    unsigned int m_uiBumpOp;
    NiPointer<NiAlphaProperty> m_aspPassBlend[NiDX8TextureStage::KIND_COUNT];
    NiPointer<NiFogProperty> m_spBlackFog;
    NiPointer<NiFogProperty> m_spNoFog;
    unsigned int m_uiPerspectiveFlags;
    NiMatrix3 m_kCameraRotation;
    NiPoint3 m_kCameraLocation;
};

typedef NiPointer<NiDX8TexturePipelineManager> NiDX8TexturePipelineManagerPtr;
