// NiStringExtraData: a text hung on a named object.
#pragma once

#include "libs/engine/core/object/NiExtraData.h"

class NiStringExtraData : public NiExtraData
{
    NiDeclareTypeRecord

        public : NiStringExtraData();
    ~NiStringExtraData() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    const char* GetValue() const { return m_pString; }
    // Copies the text; none clears it.
    void SetValue(const char* pcString);

private:
    char* m_pString;
};
