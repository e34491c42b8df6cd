// NiZBufferProperty: the depth test (flag bit 0), depth writes (bit 1) and the test function.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Packs the two depth switches into the inherited flag word and keeps the test function in a field
// of its own. The switches are independent: with flags 3, SetZBufferWrite(false) is meant to leave
// 1, so testing goes on without writes.
class NiZBufferProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : NiZBufferProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return ZBUFFER; }

    bool GetZBufferTest() const { return GetFlagsBit(0x0001); }
    void SetZBufferTest(bool bOn) { SetFlagsBit(bOn, 0x0001); }
    bool GetZBufferWrite() const { return GetFlagsBit(0x0002); }
    void SetZBufferWrite(bool bOn) { SetFlagsBit(bOn, 0x0002); }
    // One of NiProperty::TestFunction.
    int GetTestFunction() const { return m_eTest; }
    // Stored unchecked; the value also goes to the file and selects a name in DescribeFields.
    void SetTestFunction(int eTest) { m_eTest = eTest; }

private:
    int m_eTest;
};
