// NiAccumulator: collects geometry during a camera render instead of letting it draw at once,
// and draws what it kept afterwards in an order of its own. The renderer holds at most one;
// the camera starts it before culling and finishes it after. Geometry is any scene object that
// draws itself in Display.
#pragma once

#include "libs/engine/core/object/NiObject.h"

class NiAVObject;
class NiCamera;

class NiAccumulator : public NiObject
{
    NiDeclareTypeRecord

        public : NiAccumulator();
    ~NiAccumulator() override;

    // False while already accumulating for a camera; otherwise takes the camera.
    virtual bool StartAccumulating(NiCamera* pkCamera);
    virtual void FinishAccumulating();
    // True when the accumulator keeps the geometry (the caller must not draw it now).
    virtual bool RegisterObject(NiAVObject* pkGeometry) = 0;

    NiCamera* GetCamera() const { return m_pkCamera; }

protected:
    NiCamera* m_pkCamera; // not counted
};

typedef NiPointer<NiAccumulator> NiAccumulatorPtr;
