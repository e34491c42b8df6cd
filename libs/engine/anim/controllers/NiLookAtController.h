// NiLookAtController: turns its target so that one of its axes points at (or away from)
// another object. Flags: bit 4 flip (the axis points at the object), bits 5-6 the axis.
#pragma once

#include "libs/engine/core/object/NiTimeController.h"

class NiAVObject;

class NiLookAtController : public NiTimeController
{
    NiDeclareTypeRecord

        public : NiLookAtController();
    ~NiLookAtController() override;
    static NiObject* CreateObject();

    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* pkLookAt) { m_pkLookAt = pkLookAt; }
    bool GetFlip() const { return (m_usFlags & 0x10) != 0; }
    void SetFlip(bool bFlip)
    {
        m_usFlags = static_cast<unsigned short>(bFlip ? (m_usFlags | 0x10) : (m_usFlags & ~0x10));
    }
    unsigned int GetAxis() const { return (m_usFlags >> 5) & 3u; }
    void SetAxis(unsigned int uiAxis)
    {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~0x60u) | ((uiAxis & 3u) << 5));
    }

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;
    void AnimateTarget(float fTime) override;
    bool ChangesTransform() const override { return true; }
    bool IsTargetTypeValid() const override;

private:
    NiAVObject* m_pkLookAt; // not counted
};
