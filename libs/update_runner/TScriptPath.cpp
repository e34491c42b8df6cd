/*
 * Checks the paths a script names, joins them to the base folder and matches file names against
 * '*' masks. ScriptPath does no checking, so IsScriptPathInside has to accept a piece first.
 */
#include "libs/update_runner/TScriptPath.h"

#include "libs/foundation/paths/ReservedDeviceName.h"

namespace
{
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
            // Let the last '*' take one more character and retry: "*AB" on "AAB" fails at the
            // second A, restarts there and matches.
            aMask = star + 1;
            aName = ++resume;
        }
        else
        {
            return false;
        }
    }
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
    // The loop runs one step past the end so that the last part is tested too. "a\\b" has an empty
    // middle part and is refused, while "bin\" passes.
    for (int i = 0; i <= aPiece.Length(); ++i)
    {
        if (i == aPiece.Length() || aPiece[i] == '\\' || aPiece[i] == '/')
        {
            // An empty part between two separators; one separator at the end may close a
            // folder name.
            if (i == start && i < aPiece.Length())
                return false;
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
    return MatchFrom(aMask.ToUpper().c_str(), aName.ToUpper().c_str());
}
