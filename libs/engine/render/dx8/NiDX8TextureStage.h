// NiDX8TextureStage: one configured texture stage (texture, operations, addressing, filtering,
// texture-coordinate source and bump settings) and NiDX8StageTarget, what stages and passes
// are applied through: the device, the render-state cache, the texture manager and the
// device's stage limits.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/render/NiTexture.h"

class NiDX8Device;
class NiDX8RenderState;
class NiDX8TextureManager;

struct NiDX8StageTarget
{
    NiDX8Device* m_pkDevice = nullptr;
    NiDX8RenderState* m_pkRenderState = nullptr;
    // None binds no texture for a stage that has one.
    NiDX8TextureManager* m_pkTextureManager = nullptr;
    bool m_bIndependentUV = true;
    unsigned int m_uiMaxStages = 8;
    unsigned int m_uiMaxTextures = 8;
};

class NiDX8TextureStage : public NiRefObject
{
public:
    enum
    {
        KIND_COUNT = 10,
        DEFAULT_KIND = 9
    };

    NiDX8TextureStage();
    ~NiDX8TextureStage() override;

    // Address U and V of a map's clamp mode; filters (min, mag, mip) of its filter mode. Modes
    // outside the tables answer the last row.
    static void ClampAddresses(int eClamp, unsigned int& uiU, unsigned int& uiV);
    static void FilterRow(int eFilter, unsigned int& uiMin, unsigned int& uiMag, unsigned int& uiMip);

    void SetOperations(const unsigned int auiOps[6]);
    void SetClamp(int eClamp);
    void SetFilter(int eFilter);

    void Apply(const NiDX8StageTarget& kTarget);
    void ApplyFilter(const NiDX8StageTarget& kTarget, bool bMipmapped);
    void ApplyAddress(const NiDX8StageTarget& kTarget);

    int m_iStage;
    NiPointer<NiTexture> m_spTexture;
    unsigned int m_uiColorOp;
    unsigned int m_uiColorArg1;
    unsigned int m_uiColorArg2;
    unsigned int m_uiAlphaOp;
    unsigned int m_uiAlphaArg1;
    unsigned int m_uiAlphaArg2;
    unsigned int m_uiTexCoordIndex;
    unsigned int m_uiAddressU;
    unsigned int m_uiAddressV;
    unsigned int m_uiAddressW;
    int m_eFilter;
    unsigned int m_uiMinFilter;
    unsigned int m_uiMagFilter;
    unsigned int m_uiMipFilter;
    unsigned int m_uiTransformFlags;
    float m_afMatrix[16];
    unsigned int m_uiTextureFactor;
    bool m_bModulate;
    int m_iKind;
    bool m_bBumpOn;
    float m_afBumpMatrix[4];
    float m_fLumaScale;
    float m_fLumaOffset;
    // The map or texture effect the stage was made from (not owned).
    const void* m_pvSource;
};

typedef NiPointer<NiDX8TextureStage> NiDX8TextureStagePtr;
