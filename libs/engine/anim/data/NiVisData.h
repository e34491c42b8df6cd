// NiVisData: boolean visibility keys.
#pragma once

#include "libs/engine/anim/keys/NiBoolKey.h"
#include "libs/engine/core/object/NiObject.h"

class NiVisData : public NiObject
{
    NiDeclareTypeRecord

        public : NiVisData();
    ~NiVisData() override;
    static NiObject* CreateObject();

    unsigned int GetNumKeys() const { return m_uiNumKeys; }
    const NiBoolKey* GetKeys() const { return m_pkKeys; }
    // Takes over an array made with new[] (none or count 0 empties the object).
    void ReplaceKeys(NiBoolKey* pkKeys, unsigned int uiCount);

    NiObject* CopyForClone() override { return this; }
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

private:
    unsigned int m_uiNumKeys;
    NiBoolKey* m_pkKeys;
};
