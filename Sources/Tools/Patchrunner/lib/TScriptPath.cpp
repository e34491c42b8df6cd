/*
 * Checks, builds and matches the paths that scripts name. IsScriptPathInside tests the text alone
 * and must run before ScriptPath, which joins without any check. ScriptMaskMatches is independent
 * of both and compares a name with a '*' mask.
 */
#include "Sources/Tools/Patchrunner/lib/TScriptPath.h"

namespace
{
    bool IsReservedDeviceName(const QNVString& aPart)
    {
        // The device is named by the part up to its first dot, trailing blanks ignored.
        int dot = aPart.Find('.');
        // "con .txt" is cut to "con " and becomes "CON", a device; "console.txt" becomes "CONSOLE"
        // and passes.
        QNVString stem = (dot < 0 ? aPart : aPart.SubString(0, dot)).TrimRight().ToUpper();
        static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
        for (const char* device : kDevices)
            if (stem == device)
                return true;
        if (stem.Length() == 4)
        {
            // COM and LPT with a digit, or with the superscript 1, 2 or 3 of the ANSI code page.
            unsigned char number = static_cast<unsigned char>(stem[3]);
            bool isNumber = (number >= '0' && number <= '9') || number == 0xB9 || number == 0xB2 || number == 0xB3;
            QNVString prefix = stem.SubString(0, 3);
            if (isNumber && (prefix == "COM" || prefix == "LPT"))
                return true;
        }
        return false;
    }

    bool MatchFrom(const char* aMask, const char* aName)
    {
        // Classic backtracking over the last '*': linear in practice, no recursion.
        const char* star = nullptr;
        const char* resume = nullptr;
        while (*aName)
        {
            if (*aMask == '*')
            {
                star = aMask++;
                resume = aName;
            }
            else if (*aMask && *aMask == *aName)
            {
                ++aMask;
                ++aName;
            }
            else if (star)
            {
                // Lets the last '*' swallow one more character and tries again. With "A*C" and
                // "ABCXC" the first C leaves "XC" over, so the star grows until the final C fits.
                aMask = star + 1;
                aName = ++resume;
            }
            else
            {
                return false;
            }
        }
        // Stars left over match nothing at all, so "AB*" accepts "AB".
        while (*aMask == '*')
            ++aMask;
        return *aMask == 0;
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
        // Running to i == Length() checks the last part as well: in "sub\nul.txt" it is the part
        // from 4 to 11.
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
    // No separator is added, so aBase must already end with one.
    return aBase + piece;
}

bool ScriptMaskMatches(const QNVString& aMask, const QNVString& aName)
{
    // Upper-casing both sides makes the match ignore case. The temporary strings live until the
    // call returns, so the pointers stay valid.
    return MatchFrom(aMask.ToUpper().c_str(), aName.ToUpper().c_str());
}
