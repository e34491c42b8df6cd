#include "libs/foundation/paths/ReservedDeviceName.h"

namespace
{
bool IsDigitOrSuperscript(const QNVString& aText)
{
    if (aText.Length() == 1)
    {
        unsigned char c = static_cast<unsigned char>(aText[0]);
        return (c >= '0' && c <= '9') || c == 0xB9 || c == 0xB2 || c == 0xB3;
    }
    // The UTF-8 forms of the superscripts: C2 B9, C2 B2, C2 B3.
    return aText == "\xC2\xB9" || aText == "\xC2\xB2" || aText == "\xC2\xB3";
}
}

bool IsReservedDeviceName(const QNVString& aPart)
{
    // The device is named by the part up to its first dot, trailing blanks ignored.
    int end = aPart.Find('.');
    if (end < 0)
        end = aPart.Length();
    while (end > 0 && aPart[end - 1] == ' ')
        --end;
    QNVString stem = aPart.SubString(0, end).ToUpper();
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices)
        if (stem == device)
            return true;
    QNVString prefix = stem.SubString(0, 3);
    return (prefix == "COM" || prefix == "LPT") && IsDigitOrSuperscript(stem.SubString(3, stem.Length() - 3));
}
