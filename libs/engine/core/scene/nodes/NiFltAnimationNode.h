// NiFltAnimationNode: a switch node that flips through its children over time, one pass per
// period (with the bounce flag forwards, then backwards), like the pages of a flip book.
#pragma once

#include "libs/engine/core/scene/nodes/NiSwitchNode.h"

class NiFltAnimationNode : public NiSwitchNode
{
    NiDeclareTypeRecord

        public :
        // Flag bit 11: run forwards then backwards within each period.
        enum : unsigned short {
            BOUNCE_MASK = 0x0800
        };

    NiFltAnimationNode();
    ~NiFltAnimationNode() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Scene operations: the node always takes part in selective updates (its frame depends on
    // the time).
    void ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                     bool& bRigid) override;
    void Display(NiCamera* pkCamera) override;

    // The first child attached becomes the active one.
    void AttachChild(NiAVObject* pkChild, bool bFirstEmpty = false) override;
    NiPointer<NiAVObject> SetAt(unsigned int uiIndex, NiAVObject* pkChild) override;

    float GetPeriod() const { return m_fPeriod; }
    void SetPeriod(float fPeriod) { m_fPeriod = fPeriod; }
    bool GetBounce() const { return (m_usFlags & BOUNCE_MASK) != 0; }
    void SetBounce(bool bBounce);

    // Makes the frame of time fTime the active child; nothing without children or with a
    // period that is not a positive number.
    void SelectFrame(float fTime);

protected:
    float m_fPeriod;
};

typedef NiPointer<NiFltAnimationNode> NiFltAnimationNodePtr;
