// NiSpecularProperty: specular highlights on or off (flag bit 0, m_bSpec).
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Wraps bit 0 of the inherited flag word as an on/off switch and reports the type number that
// selects its slot in a property state.
class NiSpecularProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : NiSpecularProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return SPECULAR; }

    // The argument is the mask 0x0001, the same bit that EqualTo compares.
    bool GetSpecular() const { return GetFlagsBit(1); }
    void SetSpecular(bool bOn) { SetFlagsBit(bOn, 1); }
};
