// What the light and material colour controllers share: point keys read as colours (each
// channel clamped to 0..1), the key data link, its record and the mode bits 4-6 of the flags.
// Each subclass keeps its own type record and applies the colour to its kind of target.
#pragma once

#include "libs/engine/anim/data/NiPosData.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/object/NiTimeController.h"

class NiPosColorController : public NiTimeController
{
public:
    NiPosData* GetPosData() const { return m_spPosData; }
    void SetPosData(NiPosData* pkData) { m_spPosData = pkData; }
    // The bits of the flags word these classes own (bits 4-6, shifted down).
    unsigned int GetModeBits() const { return (m_usFlags >> 4) & 7u; }
    void SetModeBits(unsigned int uiBits)
    {
        m_usFlags = static_cast<unsigned short>((m_usFlags & ~0x70u) | ((uiBits & 7u) << 4));
    }

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void AnimateTarget(float fTime) override;
    void EnsureKeysAtRange(const Range& kRange) override;

protected:
    NiPosColorController();
    // The clone's members: the base's and the shared key data.
    void CopyColorMembers(NiPosColorController* pkCopy);
    // Sets the colour of the current time on the target (never called without one).
    virtual void ApplyColor(const NiColor& kColor) = 0;

private:
    unsigned int m_uiLastIdx;
    NiPointer<NiPosData> m_spPosData;
};
