// NiTextKeyExtraData: named points on a sequence's time line (time and text, in file order).
#pragma once

#include "libs/engine/core/object/NiExtraData.h"

class NiTextKeyExtraData : public NiExtraData
{
    NiDeclareTypeRecord

        public : struct TextKey
    {
        float m_fTime;
        char* m_pcText; // owned; none for an empty text
    };

    NiTextKeyExtraData();
    ~NiTextKeyExtraData() override;
    static NiObject* CreateObject();

    unsigned int GetNumKeys() const { return m_uiNumKeys; }
    const TextKey* GetKeys() const { return m_pkKeys; }
    // Replaces the keys by copies of the given times and texts.
    void SetKeys(const TextKey* pkKeys, unsigned int uiCount);
    // The first key whose text equals pcText exactly; none when no key has it.
    const TextKey* FindKey(const char* pcText) const;

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

private:
    void FreeKeys();

    unsigned int m_uiNumKeys;
    TextKey* m_pkKeys;
};
