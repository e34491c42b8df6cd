// NiMorphData: morph targets, each a vertex set and a float key array of its weight; the
// vertices of all targets have one count.
#pragma once

#include "libs/engine/anim/data/NiKeyGroup.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/object/NiObject.h"

class NiMorphData : public NiObject
{
    NiDeclareTypeRecord

        public : class MorphTarget
    {
    public:
        MorphTarget()
            : m_pkVertices(nullptr)
            , m_uiLastIdx(0)
        {
        }
        ~MorphTarget();
        MorphTarget(const MorphTarget&) = delete;
        MorphTarget& operator=(const MorphTarget&) = delete;

        NiPoint3* m_pkVertices;   // vertices-per-target points
        NiKeyGroup m_kWeights;    // float keys
        unsigned int m_uiLastIdx; // the controller's cached key index
    };

    NiMorphData();
    ~NiMorphData() override;
    static NiObject* CreateObject();

    unsigned int GetNumTargets() const { return m_uiNumTargets; }
    unsigned int GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    bool GetRelativeTargets() const { return m_bRelativeTargets; }
    void SetRelativeTargets(bool bRelative) { m_bRelativeTargets = bRelative; }
    MorphTarget* GetTarget(unsigned int uiIndex)
    {
        return uiIndex < m_uiNumTargets ? &m_pkTargets[uiIndex] : nullptr;
    }
    const MorphTarget* GetTarget(unsigned int uiIndex) const
    {
        return uiIndex < m_uiNumTargets ? &m_pkTargets[uiIndex] : nullptr;
    }
    // Replaces every target by uiTargets empty ones with uiVerts zero vertices each.
    void SetTargets(unsigned int uiTargets, unsigned int uiVerts);

    // A target without weight keys first gets one linear key (0 s: 0); then every target's
    // weights get keys at both ends of the range, and the cached indices restart.
    void EnsureKeysAtRange(float fBegin, float fEnd);

    NiObject* CopyForClone() override { return this; }
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

private:
    unsigned int m_uiNumTargets;
    unsigned int m_uiNumVertsPerTarget;
    MorphTarget* m_pkTargets;
    bool m_bRelativeTargets;
};
