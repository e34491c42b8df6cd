// NiAmbientLight: light without direction or position.
#pragma once

#include "libs/engine/core/effects/NiLight.h"

// Declares no data members, so reading, writing and comparing are left to the NiLight versions.
class NiAmbientLight : public NiLight
{
    NiDeclareTypeRecord

        public : NiAmbientLight();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
};
