// Shared by the texture pipeline tests: a pipeline manager over the fake device with chosen
// stage limits, texturing properties as a scene file gives them, and a pass layout as text.
#pragma once

#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx8/NiDX8MultiTexturePipeline.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "tests/libs/engine/core/scene_test_support.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Gives a stage-state call in the wording the fake device logs, so an expected line can be
// compared as text. TSS(1, 1, 4) is "SetTextureStageState 1 1 4".
inline std::string TSS(unsigned int uiStage, unsigned int uiType, unsigned int uiValue)
{
    return "SetTextureStageState " + std::to_string(uiStage) + " " + std::to_string(uiType) + " " +
           std::to_string(uiValue);
}

struct PipelineFixture
{
    // The limits go into the capabilities that both the render state and the manager are created
    // from, so they must be chosen here; changing them later has no effect on either.
    explicit PipelineFixture(unsigned int uiStages = 8, unsigned int uiTextures = 8,
                             unsigned int uiAddressCaps = 0x10, unsigned int uiTextureOpCaps = 0)
        : pkDevice(new FakeDevice(64, 64, NiD3D::FMT_X8R8G8B8, NiD3D::FMT_D24S8))
    {
        NiD3D::Caps kCaps = {};
        kCaps.DeviceType = NiD3D::DEVTYPE_HAL;
        kCaps.MaxTextureBlendStages = uiStages;
        kCaps.MaxSimultaneousTextures = uiTextures;
        kCaps.TextureAddressCaps = uiAddressCaps;
        kCaps.TextureOpCaps = uiTextureOpCaps;
        spState = NiDX8RenderState::Create(pkDevice, kCaps, true, true, false, false);
        NiDX8StageTarget kTarget;
        kTarget.m_pkDevice = pkDevice;
        kTarget.m_pkRenderState = spState;
        spManager = NiDX8TexturePipelineManager::Create(kTarget, kCaps);
        REQUIRE(spManager);
        // Creating the state cache already sends calls. Dropping them leaves a test with only the
        // lines it causes itself.
        pkDevice->m_kLog.clear();
    }
    ~PipelineFixture()
    {
        // The manager and the state are let go before the device. Members are destroyed only after
        // this body, so without these two lines their clean-up would run after the device's
        // release.
        spManager = nullptr;
        spState = nullptr;
        pkDevice->Release();
    }
    NiDX8MultiTexturePipeline& Pipeline()
    {
        // The cast is unchecked and holds only while the manager's default pipeline is the
        // multi-texture one.
        return *static_cast<NiDX8MultiTexturePipeline*>(spManager->GetDefaultPipeline());
    }
    FakeDevice* pkDevice;
    NiDX8RenderStatePtr spState;
    NiDX8TexturePipelineManagerPtr spManager;
};

inline NiTexture* MakeTexture()
{
    // The switch is static and affects later textures too, so it is on again before returning. It
    // ends up on whatever its value was on entry.
    NiSourceTexture::SetPrepareAtCreation(false);
    NiTexture* pkTexture = NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    NiSourceTexture::SetPrepareAtCreation(true);
    return pkTexture;
}

// A texturing property with a map in each listed slot, as a scene file gives it (reading sets
// the property's multi-texture flag).
inline NiPointer<NiTexturingProperty> MakeTexturing(const std::vector<unsigned int>& kSlots,
                                                    int eApplyMode = 2)
{
    NiEngineStartup();
    NiPointer<NiTexturingProperty> spMade = new NiTexturingProperty();
    spMade->SetApplyMode(eApplyMode);
    for (unsigned int uiSlot : kSlots)
    {
        // The bump slot takes the derived map type; the other slots take the plain one.
        NiTexturingProperty::Map* pkMap = uiSlot == NiTexturingProperty::BUMP_INDEX
                                              ? new NiTexturingProperty::BumpMap
                                              : new NiTexturingProperty::Map;
        pkMap->m_spTexture = MakeTexture();
        spMade->SetMap(uiSlot, pkMap);
    }
    NiPointer<NiObject> spLoaded = ReadBack(spMade);
    NiTexturingProperty* pkLoaded = NiDynamicCast<NiTexturingProperty>(static_cast<NiObject*>(spLoaded));
    REQUIRE(pkLoaded);
    // The returned smart pointer takes its reference before spLoaded lets go, so the loaded
    // property outlives this function.
    return pkLoaded;
}

// Reads the log from the working directory. A file that cannot be opened gives an empty string,
// not a failure.
inline std::string ErrorLogText()
{
    std::ifstream kFile("xni_error.txt");
    std::stringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

// Each pass as its stages' kinds and colour operations, e.g. "2:4 3:5|1:4".
inline std::string Layout(NiDX8MultiTexturePipeline& kPipeline)
{
    std::string kText;
    for (unsigned int p = 0; p < kPipeline.GetPassCount(); ++p)
    {
        if (p)
            kText += "|";
        NiDX8Pass* pkPass = kPipeline.GetPass(p);
        for (unsigned int s = 0; s < pkPass->GetStageCount(); ++s)
        {
            const NiDX8TextureStage* pkStage = pkPass->GetStage(s);
            // A space goes before each stage but the first. Kinds 2 and 3 with operations 4 and 5
            // become "2:4 3:5"; a pass without stages adds nothing after its bar.
            kText += (s ? " " : "") + std::to_string(pkStage->m_iKind) + ":" +
                     std::to_string(pkStage->m_uiColorOp);
        }
    }
    return kText;
}
