// NiDynamicEffect: a scene object that changes how other objects are drawn (lights, texture
// effects). It affects only the nodes it is attached to and their subtrees: each node lists
// its effects and each effect lists its affected nodes (plain pointers on both sides).
#pragma once

#include "libs/engine/core/containers/NiTHeadList.h"
#include "libs/engine/core/scene/NiAVObject.h"

class NiDynamicEffect : public NiAVObject
{
    NiDeclareTypeRecord

        public : enum EffectType {
            AMBIENT_LIGHT = 0,
            DIR_LIGHT = 1,
            POINT_LIGHT = 2,
            SPOT_LIGHT = 3,
            TEXTURE_EFFECT = 4
        };

    // The affected nodes: the first entry is held in the effect, newest first.
    typedef NiTHeadList<NiNode*> NodeList;
    typedef NodeList::Node NodeEntry;

    ~NiDynamicEffect() override;

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    bool IsVisual() const override;
    void UpdatePropertyState(NiPropertyState* pkState) override;
    void UpdateEffectState(NiDynamicEffectState* pkState) override;
    void Display(NiCamera* pkCamera) override;
    void UpdateWorldBound() override;

    // False when the node is already affected; otherwise records it and lets the node list
    // this effect.
    bool AttachAffectedNode(NiNode* pkNode);
    void DetachAffectedNode(NiNode* pkNode);
    void DetachAllAffectedNodes();
    const NodeEntry* GetAffectedNodeList() const { return m_kAffectedNodes.GetHead(); }
    unsigned int GetAffectedNodeCount() const { return m_kAffectedNodes.GetCount(); }

    int GetEffectType() const { return m_eEffectType; }
    bool GetSwitch() const { return m_bOn; }
    void SetSwitch(bool bOn) { m_bOn = bOn; }
    unsigned int GetIndex() const { return m_uiIndex; }
    unsigned int GetRevisionID() const { return m_uiRevID; }
    void IncRevisionID() { ++m_uiRevID; }

protected:
    explicit NiDynamicEffect(int eEffectType);
    void CopyMembers(NiDynamicEffect* pkCopy);

    bool m_bOn;
    unsigned int m_uiIndex;
    unsigned int m_uiPushCount; // kept and copied, not streamed
    unsigned int m_uiRevID;
    NodeList m_kAffectedNodes;
    int m_eEffectType;
};

typedef NiPointer<NiDynamicEffect> NiDynamicEffectPtr;
