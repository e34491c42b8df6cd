// NiAlphaAccumulator: the accumulator the application installs. It keeps only alpha-blended
// objects, so opaque geometry draws during culling and transparent geometry draws sorted,
// back to front, at the end of the render.
#pragma once

#include "libs/engine/core/camera/NiClusterAccumulator.h"

class NiAlphaAccumulator : public NiClusterAccumulator
{
    NiDeclareTypeRecord

        public :
        // Alpha flag bit 13: the object asks not to be sorted.
        enum : unsigned short {
            NO_SORTER_FLAG = 0x2000
        };

    NiAlphaAccumulator();
    ~NiAlphaAccumulator() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool RegisterObject(NiAVObject* pkGeometry) override;

    // While true, an object whose alpha property asks not to be sorted draws at once.
    bool GetObserveNoSortHint() const { return m_bObserveNoSortHint; }
    void SetObserveNoSortHint(bool bObserve) { m_bObserveNoSortHint = bObserve; }

private:
    bool m_bObserveNoSortHint;
};
