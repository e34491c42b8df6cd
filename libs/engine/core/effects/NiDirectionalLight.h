// NiDirectionalLight: parallel light along the first column of its world rotation.
#pragma once

#include "libs/engine/core/effects/NiLight.h"

class NiDirectionalLight : public NiLight
{
    NiDeclareTypeRecord

        public : NiDirectionalLight();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    // The world transform, then the direction; raises the revision.
    void UpdateWorldTransform() override;

    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }

private:
    NiPoint3 m_kWorldDir;
};
