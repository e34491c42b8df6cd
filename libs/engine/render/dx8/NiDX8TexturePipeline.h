// NiDX8TexturePipeline: turns a draw's property state and effect state into passes of texture
// stages and sets those passes up one after the other.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"

class NiDX8Pass;
class NiDynamicEffectState;
class NiPropertyState;

class NiDX8TexturePipeline : public NiRefObject
{
public:
    enum
    {
        // ConfigurePasses: draw nothing, skip the light manager, skip the world transform.
        DRAW_NOTHING = 0x40000000,
        SKIP_LIGHTS = 0x10000000,
        SKIP_WORLD_TRANSFORM = 0x00800000,
        // SetupPass: the low 16 bits count the passes that follow.
        PASSES_FOLLOWING_MASK = 0xFFFF
    };

    virtual unsigned int ApplyExtraStates() { return 0; }
    // The effects are gathered again only when the effect state is another object than last time.
    virtual unsigned int ConfigurePasses(const NiPropertyState* pkState,
                                         const NiDynamicEffectState* pkEffects,
                                         unsigned int uiTextureSets) = 0;
    virtual unsigned int SetupPass() = 0;
    // The pass the last SetupPass set up; none before the first.
    virtual NiDX8Pass* GetSetupPass() const { return nullptr; }
    virtual void PrepareFog(const NiPropertyState* pkState) = 0;
    virtual unsigned int EndDraw() { return 0; }
    virtual void ResetEffects() = 0;
};

typedef NiPointer<NiDX8TexturePipeline> NiDX8TexturePipelinePtr;
