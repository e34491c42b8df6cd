// NiKeyframeData: the animation keys of one scene object: rotation, position and uniform-scale
// key arrays, each with its own key type. Shared by the controllers (and clones) that play it.
#pragma once

#include "libs/engine/anim/data/NiKeyGroup.h"
#include "libs/engine/core/object/NiObject.h"

class NiKeyframeData : public NiObject
{
    NiDeclareTypeRecord

        public : NiKeyframeData();
    ~NiKeyframeData() override;
    static NiObject* CreateObject();

    // Take over an array (none or count 0 clears the triple), freeing the old one.
    void ReplaceRotationKeys(NiAnimationKey* pkKeys, unsigned int uiCount, NiAnimationKey::KeyType eType);
    void ReplacePositionKeys(NiAnimationKey* pkKeys, unsigned int uiCount, NiAnimationKey::KeyType eType);
    void ReplaceScaleKeys(NiAnimationKey* pkKeys, unsigned int uiCount, NiAnimationKey::KeyType eType);

    const NiKeyGroup& GetRotationGroup() const { return m_kRot; }
    const NiKeyGroup& GetPositionGroup() const { return m_kPos; }
    const NiKeyGroup& GetScaleGroup() const { return m_kScale; }

    // Keys at both ends of the range in every array that has keys.
    void EnsureKeysAtRange(float fBegin, float fEnd);

    NiObject* CopyForClone() override { return this; }
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

private:
    NiKeyGroup m_kRot;
    NiKeyGroup m_kPos;
    NiKeyGroup m_kScale;
};
