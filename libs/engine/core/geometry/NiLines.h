// NiLines: geometry drawn as line segments between the vertices of its data. Lines take the
// lights in force but no texture effects.
#pragma once

#include "libs/engine/core/geometry/NiGeometry.h"
#include "libs/engine/core/geometry/NiLinesData.h"

class NiLines : public NiGeometry
{
    NiDeclareTypeRecord

        public : NiLines();
    // Makes the data object over the arrays and binds it.
    NiLines(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
            unsigned char* pucFlags);
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void UpdateEffectState(NiDynamicEffectState* pkState) override;
    void Display(NiCamera* pkCamera) override;

    // Stores into spStored the state to draw with when only lights count: the given state, or a
    // new state of its lights alone when it holds texture effects; the shared state instead when
    // that is equal; what is stored becomes the shared state. None drops the stored state.
    static void StoreLightsOnly(NiPointer<NiDynamicEffectState>& spStored, NiDynamicEffectState* pkState);
};
