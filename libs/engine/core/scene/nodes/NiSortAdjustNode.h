// NiSortAdjustNode: a node that changes how its subtree is sorted: with the renderer's
// accumulator (the default), with none (everything drawn at once), or with an accumulator of
// its own that draws what it collected before the node's drawing ends. The renderer's
// accumulator is put back afterwards.
#pragma once

#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/scene/NiNode.h"

class NiSortAdjustNode : public NiNode
{
    NiDeclareTypeRecord

        public : enum SortingMode : unsigned int {
            SORTING_INHERIT = 0,
            SORTING_OFF = 1,
            SORTING_SUBSORT = 2
        };

    NiSortAdjustNode();
    ~NiSortAdjustNode() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;

    void Display(NiCamera* pkCamera) override;

    // Values beyond the named modes (from files) draw as the inherited mode.
    unsigned int GetSortingMode() const { return m_uiSortingMode; }
    void SetSortingMode(unsigned int uiMode) { m_uiSortingMode = uiMode; }
    NiAccumulator* GetAccumulator() const { return m_spAccumulator; }
    void SetAccumulator(NiAccumulator* pkAccumulator) { m_spAccumulator = pkAccumulator; }

protected:
    unsigned int m_uiSortingMode;
    NiPointer<NiAccumulator> m_spAccumulator;
};

typedef NiPointer<NiSortAdjustNode> NiSortAdjustNodePtr;
