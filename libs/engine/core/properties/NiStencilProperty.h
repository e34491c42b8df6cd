// NiStencilProperty: the stencil test, its reference and mask, the actions on fail, depth
// fail and pass, and which faces are drawn. The flags carry no meaning here.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Describes a complete stencil setup in fields of its own, apart from the inherited flag word. The
// enum settings are kept as int, matching the 32-bit values that streaming reads and writes. The
// setters store what they are given, so callers are expected to pass values of the enums declared
// here.
class NiStencilProperty : public NiProperty
{
    NiDeclareTypeRecord

        public :
        // The stencil test's own order.
        enum TestFunc {
            // Hides the base class's names of the same spelling. Only the two ends differ: never
            // is 0 and always is 7 here, the reverse of NiProperty::TestFunction, while 1 to 6
            // agree.
            TEST_NEVER = 0,
            TEST_LESS,
            TEST_EQUAL,
            TEST_LESSEQUAL,
            TEST_GREATER,
            TEST_NOTEQUAL,
            TEST_GREATEREQUAL,
            TEST_ALWAYS
        };
    enum Action
    {
        ACTION_KEEP = 0,
        ACTION_ZERO,
        ACTION_REPLACE,
        ACTION_INCREMENT,
        ACTION_DECREMENT,
        ACTION_INVERT
    };
    enum DrawMode
    {
        DRAW_CCW_OR_BOTH = 0,
        DRAW_CCW,
        DRAW_CW,
        DRAW_BOTH
    };

    NiStencilProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return STENCIL; }

    // Any nonzero byte read from a file counts as on; SetStencilOn stores just 0 or 1.
    bool GetStencilOn() const { return m_bEnable != 0; }
    void SetStencilOn(bool bOn) { m_bEnable = bOn ? 1 : 0; }
    int GetStencilFunction() const { return m_eTest; }
    void SetStencilFunction(int eTest) { m_eTest = eTest; }
    unsigned int GetStencilReference() const { return m_uiRef; }
    void SetStencilReference(unsigned int uiRef) { m_uiRef = uiRef; }
    unsigned int GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(unsigned int uiMask) { m_uiMask = uiMask; }
    int GetStencilFailAction() const { return m_eFailAct; }
    void SetStencilFailAction(int eAction) { m_eFailAct = eAction; }
    int GetStencilPassZFailAction() const { return m_eZFailAct; }
    void SetStencilPassZFailAction(int eAction) { m_eZFailAct = eAction; }
    int GetStencilPassAction() const { return m_ePassAct; }
    void SetStencilPassAction(int eAction) { m_ePassAct = eAction; }
    int GetDrawMode() const { return m_eDrawMode; }
    void SetDrawMode(int eMode) { m_eDrawMode = eMode; }

private:
    // Kept as a byte rather than a bool because ReadUInt8 and WriteUInt8 stream it directly.
    unsigned char m_bEnable;
    int m_eTest;
    unsigned int m_uiRef;
    unsigned int m_uiMask;
    int m_eFailAct;
    int m_eZFailAct;
    int m_ePassAct;
    int m_eDrawMode;
};
