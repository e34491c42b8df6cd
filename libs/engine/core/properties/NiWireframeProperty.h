// NiWireframeProperty: wireframe drawing on or off (flag bit 0, m_bWireframe).
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Keeps its switch in the flag word inherited from NiProperty, so it declares no fields and no
// stream methods of its own.
class NiWireframeProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : NiWireframeProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return WIREFRAME; }

    // The argument is a mask, not a bit number: 1 selects bit 0.
    bool GetWireframe() const { return GetFlagsBit(1); }
    void SetWireframe(bool bOn) { SetFlagsBit(bOn, 1); }
};
