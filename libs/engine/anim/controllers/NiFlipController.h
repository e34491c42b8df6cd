// NiFlipController: shows a list of textures one after another in one map of its target
// texturing property, each for a fixed time.
#pragma once

#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/render/NiTexture.h"

class NiFlipController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiFlipController();
    ~NiFlipController() override;
    static NiObject* CreateObject();

    // Appends a texture and recomputes the timing.
    void AttachTexture(NiTexture* pkTexture);
    unsigned int GetTextureCount() const { return m_kTextures.GetSize(); }
    NiTexture* GetTextureAt(unsigned int uiIndex) const { return m_kTextures.GetAt(uiIndex); }
    unsigned int GetCurrentIndex() const { return m_uiIndex; }
    unsigned int GetAffectedMap() const { return m_uiAffectedMap; }
    void SetAffectedMap(unsigned int uiMap) { m_uiAffectedMap = uiMap; }
    float GetStartTime() const { return m_fFlipStartTime; }
    // The start time is also the low end of the key-time range.
    void SetStartTime(float fTime);
    float GetSecondsPerTexture() const { return m_fSecondsPerTexture; }
    void SetSecondsPerTexture(float fSeconds);
    float GetCycleDuration() const { return m_fCycleDuration; }

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void AnimateTarget(float fTime) override;
    bool IsTargetTypeValid() const override;

private:
    // Cycle duration and high key time from the texture list; an index that no longer fits is 0.
    void UpdateTiming();

    NiTArray<NiPointer<NiTexture>> m_kTextures;
    unsigned int m_uiIndex;
    unsigned int m_uiAffectedMap;
    float m_fFlipStartTime;
    float m_fCycleDuration;
    float m_fSecondsPerTexture;
};
