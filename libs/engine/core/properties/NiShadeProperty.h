// NiShadeProperty: smooth (Gouraud) or flat shading (flag bit 0, m_bSmooth).
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Stores its one setting in the inherited flag word, so it adds no field of its own to copy or
// stream.
class NiShadeProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : NiShadeProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return SHADE; }

    // GetFlagsBit takes a mask, not a bit position: 1 means 0x0001.
    bool GetSmooth() const { return GetFlagsBit(1); }
    void SetSmooth(bool bOn) { SetFlagsBit(bOn, 1); }
};
