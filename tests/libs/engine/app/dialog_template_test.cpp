/*
 * Reads back the bytes that NiDeviceDialogTemplate builds and compares them field by field with
 * the dialog template layout that Windows reads: a header, then the controls. TemplateReader keeps
 * one position that its reads move forward, so the checks must follow the exact order of the
 * fields; leaving one out shifts every later read. The sequence runs for both values of
 * bDirect3D8, whose expected contents differ in one label.
 */
#include "libs/engine/app/NiDeviceDialogTemplate.h"

#include <doctest/doctest.h>

#include <string>

namespace
{
// Reads the template the way the system does.
class TemplateReader
{
public:
    explicit TemplateReader(const std::vector<unsigned char>& kBytes)
        : m_kBytes(kBytes)
    {
    }
    unsigned int Word()
    {
        // Ends the test case at a short buffer instead of reading past its end.
        REQUIRE(m_uiAt + 2 <= m_kBytes.size());
        // Low byte first: the bytes C4 0B give 0x0BC4.
        const unsigned int ui = m_kBytes[m_uiAt] | (m_kBytes[m_uiAt + 1] << 8);
        m_uiAt += 2;
        return ui;
    }
    unsigned int Dword()
    {
        // Read in a statement of its own because the operands of | have no fixed order of
        // evaluation. 0x0BC4, then 0x90C8, give 0x90C80BC4.
        const unsigned int uiLow = Word();
        return uiLow | (Word() << 16);
    }
    std::string Text()
    {
        std::string kText;
        // The closing zero is consumed too, so an empty text still takes one word.
        for (unsigned int ui = Word(); ui != 0; ui = Word())
        {
            REQUIRE(ui < 128);
            kText += static_cast<char>(ui);
        }
        return kText;
    }
    // Rounds up to a multiple of 4: 6 becomes 8, while 8 stays 8.
    void Align() { m_uiAt = (m_uiAt + 3) & ~static_cast<size_t>(3); }
    size_t At() const { return m_uiAt; }

private:
    // A reference, so the buffer must outlive the reader.
    const std::vector<unsigned char>& m_kBytes;
    size_t m_uiAt = 0;
};

struct Item
{
    unsigned int uiStyle;
    short sX, sY, sW, sH;
    unsigned int uiId;
    const char* pcClass;
    const char* pcText;
};
} // namespace

TEST_CASE("device dialog template: header, nine controls on 4-byte boundaries, UTF-16 texts")
{
    const unsigned int uiList = 0x40000000 | 0x10000000 | 0x3 | 0x00200000 | 0x00010000;
    const unsigned int uiLabel = 0x40000000 | 0x10000000;
    const unsigned int uiButton = 0x40000000 | 0x10000000 | 0x00010000;
    for (bool bDirect3D8 : {true, false})
    {
        CAPTURE(bDirect3D8);
        const std::vector<unsigned char> kBytes = NiDeviceDialogTemplate::Build(bDirect3D8);
        // The size is the same for both variants, although "Adapter:" is one character longer than
        // "Driver:".
        REQUIRE(kBytes.size() == 900);
        TemplateReader kIn(kBytes);
        CHECK(kIn.Dword() == 0x90C80BC4);
        CHECK(kIn.Dword() == 0);
        CHECK(kIn.Word() == 9);
        CHECK(kIn.Word() == 0);
        CHECK(kIn.Word() == 0);
        CHECK(kIn.Word() == 200);
        CHECK(kIn.Word() == 120);
        CHECK(kIn.Word() == 0); // menu
        CHECK(kIn.Word() == 0); // class
        CHECK(kIn.Text() == "Select Desired DirectX7 Device");
        CHECK(kIn.Word() == 8);
        CHECK(kIn.Text() == "Arial");

        const Item akItems[] = {
            {uiList, 50, 5, 138, 45, 1001, "COMBOBOX", ""},
            {uiLabel, 5, 5, 36, 13, 0xFFFF, "STATIC", "Mode:"},
            {uiList, 50, 26, 138, 45, 1000, "COMBOBOX", ""},
            {uiLabel, 5, 26, 36, 13, 0xFFFF, "STATIC", bDirect3D8 ? "Adapter:" : "Driver:"},
            {uiList, 50, 48, 138, 45, 1002, "COMBOBOX", ""},
            {uiLabel, 5, 48, 36, 13, 0xFFFF, "STATIC", "Resolution:"},
            {uiButton | 0x3, 40, 65, 120, 14, 1003, "BUTTON", "Use 24/32-bit ZBuffer if available"},
            {uiButton, 123, 90, 51, 14, 2, "BUTTON", "CANCEL"},
            {uiButton, 40, 90, 51, 14, 1, "BUTTON", "OK"},
        };
        for (const Item& kItem : akItems)
        {
            CAPTURE(kItem.uiId);
            kIn.Align();
            CHECK(kIn.At() % 4 == 0);
            CHECK(kIn.Dword() == kItem.uiStyle);
            CHECK(kIn.Dword() == 0);
            CHECK(kIn.Word() == static_cast<unsigned int>(kItem.sX));
            CHECK(kIn.Word() == static_cast<unsigned int>(kItem.sY));
            CHECK(kIn.Word() == static_cast<unsigned int>(kItem.sW));
            CHECK(kIn.Word() == static_cast<unsigned int>(kItem.sH));
            CHECK(kIn.Word() == kItem.uiId);
            // The class must be spelled out as text: the short form, 0xFFFF and a number, would
            // fail the ASCII check in Text.
            CHECK(kIn.Text() == kItem.pcClass);
            CHECK(kIn.Text() == kItem.pcText);
            // The size of the control's creation data; with 0, the next control follows after
            // alignment.
            CHECK(kIn.Word() == 0);
        }
        // The rest of the buffer stays zero.
        for (size_t ui = kIn.At(); ui < kBytes.size(); ++ui)
            REQUIRE(kBytes[ui] == 0);
    }
}
