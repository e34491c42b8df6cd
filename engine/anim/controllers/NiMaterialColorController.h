// NiMaterialColorController: sets one colour of its target material from point keys read as colours (bits 4-6 of the flags select ambient, diffuse, specular or emissive; 4-7 select nothing).
#pragma once

#include "engine/anim/data/NiPosData.h"
#include "engine/core/object/NiTimeController.h"

class NiMaterialColorController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiMaterialColorController();
    ~NiMaterialColorController() override;
    static NiObject* CreateObject();

    NiPosData* GetPosData() const { return m_spPosData; }
    void SetPosData(NiPosData* pkData) { m_spPosData = pkData; }
    // The bits of the flags word this class owns (bits 4-6, shifted down).
    unsigned int GetModeBits() const { return (m_usFlags >> 4) & 7u; }
    void SetModeBits(unsigned int uiBits)
    {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~0x70u) | ((uiBits & 7u) << 4));
    }

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void AnimateTarget(float fTime) override;
    void EnsureKeysAtRange(const Range& kRange) override;
    bool IsTargetTypeValid() const override;

private:
    unsigned int m_uiLastIdx;
    NiPointer<NiPosData> m_spPosData;
};
