// NiAlphaProperty: alpha blending and the alpha test. Flag bits: 0 blending on, 1-4 source
// blend function, 5-8 destination blend function, 9 alpha test on, 10-12 test function.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Packs two switches and three small enumerations into the flag word inherited from NiProperty,
// and keeps only the test reference as a member of its own. The accessors go through the flag
// helpers of the base, so changing one setting leaves the others alone. Since the flag word is
// streamed, moving a bit or field changes how stored data is read.
class NiAlphaProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : enum AlphaFunction {
            // These values are stored in the flags, so existing ones must keep their numbers. They
            // run to 10 and fit the 4-bit blend fields, which could hold up to 15.
            ALPHA_ONE = 0,
            ALPHA_ZERO,
            ALPHA_SRCCOLOR,
            ALPHA_INVSRCCOLOR,
            ALPHA_DESTCOLOR,
            ALPHA_INVDESTCOLOR,
            ALPHA_SRCALPHA,
            ALPHA_INVSRCALPHA,
            ALPHA_DESTALPHA,
            ALPHA_INVDESTALPHA,
            ALPHA_SRCALPHASAT
        };

    NiAlphaProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return ALPHA; }

    bool GetAlphaBlending() const { return GetFlagsBit(0x0001); }
    void SetAlphaBlending(bool bOn) { SetFlagsBit(bOn, 0x0001); }
    AlphaFunction GetSrcBlendMode() const { return static_cast<AlphaFunction>(GetFlagsField(15, 1)); }
    // Mask 15 and shift 1 select bits 1 to 4: ALPHA_SRCALPHA, 6, is stored as 0x000C.
    void SetSrcBlendMode(AlphaFunction eMode) { SetFlagsField(eMode, 15, 1); }
    AlphaFunction GetDestBlendMode() const { return static_cast<AlphaFunction>(GetFlagsField(15, 5)); }
    void SetDestBlendMode(AlphaFunction eMode) { SetFlagsField(eMode, 15, 5); }
    bool GetAlphaTesting() const { return GetFlagsBit(0x0200); }
    void SetAlphaTesting(bool bOn) { SetFlagsBit(bOn, 0x0200); }
    TestFunction GetTestMode() const { return static_cast<TestFunction>(GetFlagsField(7, 10)); }
    // Mask 7 and shift 10 select bits 10 to 12, so the function must lie between 0 and 7.
    void SetTestMode(TestFunction eMode) { SetFlagsField(eMode, 7, 10); }
    unsigned char GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(unsigned char ucRef) { m_ucTestRef = ucRef; }

private:
    unsigned char m_ucTestRef;
};
