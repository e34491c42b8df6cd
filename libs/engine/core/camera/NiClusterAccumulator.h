// NiClusterAccumulator: keeps every object it is offered and, when finished, draws them back
// to front after the draw-order sorter has ordered them by their screen boxes.
#pragma once

#include "libs/engine/core/containers/NiTNodeList.h"
#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/camera/NiDrawOrderSorter.h"

class NiClusterAccumulator : public NiAccumulator
{
    NiDeclareTypeRecord

        public : explicit NiClusterAccumulator(bool bBoundsAsPoints = false);
    ~NiClusterAccumulator() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;

    bool StartAccumulating(NiCamera* pkCamera) override;
    void FinishAccumulating() override;
    bool RegisterObject(NiAVObject* pkGeometry) override;

    unsigned int GetCollectedCount() const { return m_kCollected.GetCount(); }

protected:
    // Saves the camera's plane bits in the object and appends it to the collected list.
    void Collect(NiAVObject* pkGeometry);

    NiTNodeList<NiAVObject> m_kCollected;
    NiDrawOrderSorter m_kSorter;
};
