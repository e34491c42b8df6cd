/*
 * Writes a dialog template by hand: Build describes the controls in a table, then a small writer
 * emits the header and one record per control into a fixed, zeroed buffer. Field order, 16-bit
 * text and 4-byte alignment must follow the system's layout exactly, because the data carries no
 * field names and a wrong width shifts everything behind it.
 */
#include "libs/engine/app/NiDeviceDialogTemplate.h"

#include <cstddef>

namespace
{
// Window and control styles, with the system's values.
const unsigned int WS_CHILD = 0x40000000;
const unsigned int WS_VISIBLE = 0x10000000;
const unsigned int WS_VSCROLL = 0x00200000;
const unsigned int WS_TABSTOP = 0x00010000;
const unsigned int CBS_DROPDOWNLIST = 0x0003;
const unsigned int BS_AUTOCHECKBOX = 0x0003;
const unsigned int kListStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const unsigned int kLabelStyle = WS_CHILD | WS_VISIBLE;
const unsigned int kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

struct Control
{
    const char* pcClass;
    const char* pcText;
    short sX, sY, sWidth, sHeight;
    unsigned short usId;
    unsigned int uiStyle;
};

class Writer
{
public:
    explicit Writer(std::vector<unsigned char>& kBytes)
        : m_kBytes(kBytes)
    {
    }
    // A word that would pass the end is dropped, so the buffer keeps its size; more controls or
    // longer texts may need a larger kBufferSize.
    bool Fits(std::size_t uiCount) const { return m_uiAt + uiCount <= m_kBytes.size(); }
    void Word(unsigned int uiValue)
    {
        if (!Fits(2))
            return;
        m_kBytes[m_uiAt++] = static_cast<unsigned char>(uiValue & 0xFF);
        m_kBytes[m_uiAt++] = static_cast<unsigned char>((uiValue >> 8) & 0xFF);
    }
    // The low word goes first, so 0x90C80BC4 is stored as the bytes C4 0B C8 90.
    void Dword(unsigned int uiValue)
    {
        Word(uiValue & 0xFFFF);
        Word(uiValue >> 16);
    }
    // Our texts are plain ASCII, the same in every code page: each byte becomes one UTF-16
    // unit; the terminator follows.
    void Text(const char* pcText)
    {
        for (const char* pc = pcText; *pc; ++pc)
            Word(static_cast<unsigned char>(*pc));
        Word(0);
    }
    // Rounds up to the next multiple of 4: the header ends at 98, so the first control starts at
    // 100. The skipped bytes stay zero from the buffer's creation.
    void AlignToDword() { m_uiAt = (m_uiAt + 3) & ~static_cast<std::size_t>(3); }

private:
    std::vector<unsigned char>& m_kBytes;
    std::size_t m_uiAt = 0;
};
} // namespace

std::vector<unsigned char> NiDeviceDialogTemplate::Build(bool bDirect3D8)
{
    // The table's order is also the tab order. A combo box's height includes its opened list,
    // which is why 45 reaches over the rows below.
    const Control akControls[] = {
        {"COMBOBOX", "", 50, 5, 138, 45, ID_MODE_LIST, kListStyle},
        {"STATIC", "Mode:", 5, 5, 36, 13, ID_LABEL, kLabelStyle},
        {"COMBOBOX", "", 50, 26, 138, 45, ID_ADAPTER_LIST, kListStyle},
        {"STATIC", bDirect3D8 ? "Adapter:" : "Driver:", 5, 26, 36, 13, ID_LABEL, kLabelStyle},
        {"COMBOBOX", "", 50, 48, 138, 45, ID_RESOLUTION_LIST, kListStyle},
        {"STATIC", "Resolution:", 5, 48, 36, 13, ID_LABEL, kLabelStyle},
        {"BUTTON", "Use 24/32-bit ZBuffer if available", 40, 65, 120, 14, ID_ZBUFFER_BOX,
         kButtonStyle | BS_AUTOCHECKBOX},
        {"BUTTON", "CANCEL", 123, 90, 51, 14, ID_CANCEL, kButtonStyle},
        {"BUTTON", "OK", 40, 90, 51, 14, ID_OK, kButtonStyle},
    };
    // The count comes from the table, so adding a control there keeps header and records in step.
    const unsigned int uiCount = sizeof(akControls) / sizeof(akControls[0]);

    std::vector<unsigned char> kBytes(kBufferSize, 0);
    Writer kOut(kBytes);
    kOut.Dword(kDialogStyle);
    kOut.Dword(0); // extended style
    kOut.Word(uiCount);
    kOut.Word(0);   // x
    kOut.Word(0);   // y
    kOut.Word(200); // width
    kOut.Word(120); // height
    kOut.Word(0);   // no menu
    kOut.Word(0);   // the default dialog class
    kOut.Text("Select Desired DirectX7 Device");
    kOut.Word(8); // point size
    kOut.Text("Arial");
    for (unsigned int ui = 0; ui < uiCount; ++ui)
    {
        const Control& kControl = akControls[ui];
        kOut.AlignToDword();
        kOut.Dword(kControl.uiStyle);
        kOut.Dword(0);
        kOut.Word(static_cast<unsigned short>(kControl.sX));
        kOut.Word(static_cast<unsigned short>(kControl.sY));
        kOut.Word(static_cast<unsigned short>(kControl.sWidth));
        kOut.Word(static_cast<unsigned short>(kControl.sHeight));
        kOut.Word(kControl.usId);
        kOut.Text(kControl.pcClass);
        kOut.Text(kControl.pcText);
        kOut.Word(0); // no creation data
    }
    return kBytes;
}
