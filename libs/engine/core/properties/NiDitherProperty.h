// NiDitherProperty: dithering on or off (flag bit 0, m_bDither).
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Exposes one inherited flag bit as a switch. It has no data of its own and so no stream
// overrides: the reading and writing of flags in NiProperty already carry the setting.
class NiDitherProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : NiDitherProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return DITHER; }

    bool GetDither() const { return GetFlagsBit(1); }
    void SetDither(bool bOn) { SetFlagsBit(bOn, 1); }
};
