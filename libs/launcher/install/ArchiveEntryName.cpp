/*
 * Judges archive entry names and paths by Windows naming rules, from the text alone and without
 * looking at the disk. IsSafeArchiveEntryName tests a relative name part by part;
 * IsPathInsideFolder brings both paths into one form with NormaliseArchivePath before comparing
 * them, and takes an empty form as a refusal.
 */
#include "libs/launcher/install/ArchiveEntryName.h"

#include "libs/foundation/paths/ReservedDeviceName.h"

#include <cstddef>
#include <vector>

namespace
{
bool IsSeparator(char aChar)
{
    return aChar == '/' || aChar == '\\';
}

bool IsSafePart(const QNVString& aPart)
{
    if (aPart.IsEmpty() || aPart == "." || aPart == "..")
        return false;
    char last = aPart.LastChar();
    // Windows drops trailing dots and spaces, so "a.txt." would end up as "a.txt".
    if (last == '.' || last == ' ')
        return false;
    for (int i = 0; i < aPart.Length(); ++i)
    {
        // Unsigned, so that bytes from 0x80 up do not count as control characters. A ':' could
        // name a drive or an alternate stream.
        unsigned char c = static_cast<unsigned char>(aPart[i]);
        if (c < 0x20 || c == ':' || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*')
            return false;
    }
    return !IsReservedDeviceName(aPart);
}

std::vector<QNVString> SplitParts(const QNVString& aText)
{
    std::vector<QNVString> parts;
    int start = 0;
    // Runs one step past the end to store the last part: "a/b/" gives "a", "b" and "", and an
    // empty text gives one empty part.
    for (int i = 0; i <= aText.Length(); ++i)
        if (i == aText.Length() || IsSeparator(aText[i]))
        {
            parts.push_back(aText.SubString(start, i - start));
            start = i + 1;
        }
    return parts;
}
}

bool IsSafeArchiveEntryName(const QNVString& aName)
{
    if (aName.IsEmpty() || IsSeparator(aName[0]))
        return false;
    std::vector<QNVString> parts = SplitParts(aName);
    // A folder entry ends with a separator: its last part is empty.
    if (parts.size() > 1 && parts.back().IsEmpty())
        parts.pop_back();
    // Only one empty part at the end was removed, so "a//b" still fails here.
    for (const QNVString& part : parts)
        if (!IsSafePart(part))
            return false;
    return true;
}

QNVString NormaliseArchivePath(const QNVString& aPath)
{
    QNVString text = aPath;
    text.Replace("/", "\\");
    // The fixed start: "C:" of a drive path, "\\server\share" of a UNC path, or "".
    QNVString root;
    int rest = 0;
    if (text.Length() >= 2 && text[1] == ':')
    {
        root = text.SubString(0, 2);
        rest = 2;
    }
    else if (text.Length() >= 2 && text[0] == '\\' && text[1] == '\\')
    {
        // For "\\srv\share\x" the separators are at 5 and 11, so the root is "\\srv\share", which
        // ".." cannot remove. Without the second one the whole text is root.
        int server = text.Find('\\', 2);
        int share = server < 0 ? -1 : text.Find('\\', server + 1);
        rest = (server < 0 || share < 0) ? text.Length() : share;
        root = text.SubString(0, rest);
    }
    // Keeps "C:a", relative to the drive's current folder, distinct from "C:\a".
    bool absolute = rest < text.Length() && text[rest] == '\\';
    std::vector<QNVString> kept;
    for (const QNVString& part : SplitParts(text.SubString(rest, text.Length() - rest)))
    {
        if (part.IsEmpty() || part == ".")
            continue;
        if (part == "..")
        {
            // Climbing above the start, as in "C:\a\..\..\b", gives an empty result.
            if (kept.empty())
                return QNVString();
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    QNVString result = root;
    if (absolute)
        result += "\\";
    for (size_t i = 0; i < kept.size(); ++i)
    {
        if (i > 0)
            result += "\\";
        result += kept[i];
    }
    return result;
}

bool IsPathInsideFolder(const QNVString& aPath, const QNVString& aBase)
{
    QNVString base = NormaliseArchivePath(aBase);
    QNVString path = NormaliseArchivePath(aPath);
    if (base.IsEmpty() || path.IsEmpty())
        return false;
    // The closing separator keeps "C:\app2\x" from matching the base "C:\app".
    if (base.LastChar() != '\\')
        base += "\\";
    // The folder itself does not count as inside.
    if (path.Length() <= base.Length())
        return false;
    return path.SubString(0, base.Length()).CompareNoCase(base) == 0;
}
