#include "TScriptPath.h"

namespace
{
    bool IsReservedDeviceName(const QNVString& aPart)
    {
        // The device is named by the part up to its first dot, trailing blanks ignored.
        int dot = aPart.Find('.');
        QNVString stem = (dot < 0 ? aPart : aPart.SubString(0, dot)).TrimRight().ToUpper();
        static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
        for (const char* device : kDevices)
            if (stem == device)
                return true;
        if (stem.Length() == 4 && stem[3] >= '1' && stem[3] <= '9')
        {
            QNVString prefix = stem.SubString(0, 3);
            if (prefix == "COM" || prefix == "LPT")
                return true;
        }
        return false;
    }
}

bool IsScriptPathInside(const QNVString& aPiece)
{
    if (aPiece.IsEmpty() || aPiece.Find(':') >= 0 || aPiece.Find("..") >= 0)
        return false;
    if (aPiece[0] == '\\' || aPiece[0] == '/')
        return false;
    int start = 0;
    for (int i = 0; i <= aPiece.Length(); ++i)
    {
        if (i == aPiece.Length() || aPiece[i] == '\\' || aPiece[i] == '/')
        {
            if (IsReservedDeviceName(aPiece.SubString(start, i - start)))
                return false;
            start = i + 1;
        }
    }
    return true;
}

QNVString ScriptPath(const QNVString& aBase, const QNVString& aPiece)
{
    QNVString piece = aPiece;
    piece.Replace("/", "\\");
    return aBase + piece;
}

