/*
 * Reads and edits an ini file as a plain list of text lines; nothing is parsed ahead, so each
 * lookup scans the lines again and comments and blank lines survive a save. SectionRange turns a
 * section name into a half-open range of line indexes, FindKey searches that range, and the typed
 * readers work from the text ReadString finds. Writing and deleting change the lines in memory
 * only, until SaveToFile is called. An empty section name stands for the lines before the first
 * header.
 */
#include "libs/foundation/tables/QNVIniFile.h"

#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/streams/QNVStream.h"

namespace
{
bool HoldsLineBreak(const QNVString& aText)
{
    return aText.Find('\r') >= 0 || aText.Find('\n') >= 0;
}

// The name of a header line; false when the line is no header.
bool HeaderName(const QNVString& aLine, QNVString& aName)
{
    QNVString line = aLine.Trim();
    // A blank line has no first character to look at (the runner stops on a bad index).
    if (line.IsEmpty() || line[0] != '[')
        return false;
    // Text behind the bracket is ignored: "[Video] x" has its ']' at index 6, so the name is the 5
    // characters "Video". An empty pair of brackets still counts as a header.
    int close = line.Find(']', 1);
    if (close < 0)
        return false;
    aName = line.SubString(1, close - 1);
    return true;
}
} // namespace

QNVIniFile::QNVIniFile()
{
}

QNVIniFile::~QNVIniFile()
{
}

// A file that cannot be opened leaves the lines already held in place; once it is open they are
// cleared before reading, so a failed read leaves none.
bool QNVIniFile::LoadFromFile(const QNVString& aPath)
{
    return mLines.LoadFromFile(aPath, true);
}

bool QNVIniFile::Load(const QNVString& aName, QNVPackFile* aPack, const QNVString& aBaseFolder)
{
    QNVStream* stream = QNVOpenFile(aName, aPack, aBaseFolder, true);
    if (!stream)
        return false;
    bool ok = mLines.LoadFromStream(stream);
    // The stream belongs to this method, so it is deleted whether or not the lines could be read.
    delete stream;
    return ok;
}

bool QNVIniFile::SaveToFile(const QNVString& aPath)
{
    return mLines.SaveToFile(aPath);
}

bool QNVIniFile::IsSectionHeader(const QNVString& aLine, const QNVString& aName)
{
    QNVString name;
    if (aName.IsEmpty() || !HeaderName(aLine, name))
        return false;
    return name.CompareNoCase(aName) == 0;
}

bool QNVIniFile::IsAnySectionHeader(const QNVString& aLine)
{
    QNVString name;
    return HeaderName(aLine, name);
}

bool QNVIniFile::IsBlankLine(const QNVString& aLine)
{
    return aLine.Trim().IsEmpty();
}

bool QNVIniFile::IsCommentLine(const QNVString& aLine)
{
    const QNVString line = aLine.Trim();
    return !line.IsEmpty() && line[0] == '\'';
}

bool QNVIniFile::SplitLine(const QNVString& aLine, QNVString& aKey, QNVString& aValue)
{
    QNVString line = aLine.Trim();
    int equals = line.Find('=');
    // An '=' in first place would mean an empty key. Only the first '=' divides the line, so "path
    // = a=b" gives the key "path" and the value "a=b".
    if (equals <= 0)
        return false;
    aKey = line.SubString(0, equals).Trim();
    aValue = line.SubString(equals + 1, line.Length() - equals - 1).Trim();
    return true;
}

// Moves aEnd back over blank and comment lines, which leaves those standing just before the next
// header out of the section. With "[A]", "x = 1", "", "' about B", "[B]" at indexes 0 to 4, the
// range of A shrinks from 1..4 to 1..2, end excluded.
void QNVIniFile::TrimRangeEnd(int aFirst, int& aEnd) const
{
    while (aEnd > aFirst)
    {
        QNVString line = mLines.Key(aEnd - 1);
        if (!IsBlankLine(line) && !IsCommentLine(line))
            break;
        --aEnd;
    }
}

void QNVIniFile::GlobalRange(int& aFirst, int& aEnd) const
{
    aFirst = 0;
    aEnd = 0;
    while (aEnd < mLines.Count() && !IsAnySectionHeader(mLines.Key(aEnd)))
        ++aEnd;
    TrimRangeEnd(aFirst, aEnd);
}

// When a name occurs twice, the first header wins. On false, aFirst and aEnd are not set. The
// empty name succeeds even when its range holds no lines.
bool QNVIniFile::SectionRange(const QNVString& aSection, int& aFirst, int& aEnd) const
{
    if (aSection.IsEmpty())
    {
        GlobalRange(aFirst, aEnd);
        return true;
    }
    int count = mLines.Count();
    int header = 0;
    while (header < count && !IsSectionHeader(mLines.Key(header), aSection))
        ++header;
    if (header >= count)
        return false;
    aFirst = header + 1;
    aEnd = aFirst;
    while (aEnd < count && !IsAnySectionHeader(mLines.Key(aEnd)))
        ++aEnd;
    TrimRangeEnd(aFirst, aEnd);
    return true;
}

bool QNVIniFile::SectionExists(const QNVString& aSection) const
{
    int first, end;
    return SectionRange(aSection, first, end);
}

int QNVIniFile::FindKey(const QNVString& aSection, const QNVString& aKey) const
{
    int first, end;
    if (!SectionRange(aSection, first, end))
        return -1;
    QNVString key, value;
    for (int i = first; i < end; ++i)
    {
        // Lines without a key are passed over, and of several equal keys the first one counts.
        if (SplitLine(mLines.Key(i), key, value) && key.CompareNoCase(aKey) == 0)
            return i;
    }
    return -1;
}

bool QNVIniFile::KeyExists(const QNVString& aSection, const QNVString& aKey) const
{
    return FindKey(aSection, aKey) >= 0;
}

QNVString QNVIniFile::ReadString(const QNVString& aSection, const QNVString& aKey,
                                 const QNVString& aDefault) const
{
    int index = FindKey(aSection, aKey);
    QNVString key, value;
    if (index < 0 || !SplitLine(mLines.Key(index), key, value))
        return aDefault;
    // A key that is present with nothing after its '=' answers the empty text here, while ReadInt
    // and ReadFloat turn that into their default.
    return value;
}

int QNVIniFile::ReadInt(const QNVString& aSection, const QNVString& aKey, int aDefault) const
{
    QNVString text = ReadString(aSection, aKey, QNVString());
    return text.IsEmpty() ? aDefault : text.ToInt(aDefault);
}

int QNVIniFile::ReadSettingInteger(const QNVString& aSection, const QNVString& aKey, int aDefault) const
{
    int value = aDefault;
    return QNVParseSettingInteger(ReadString(aSection, aKey, QNVString()), value) ? value : aDefault;
}

float QNVIniFile::ReadFloat(const QNVString& aSection, const QNVString& aKey, float aDefault) const
{
    QNVString text = ReadString(aSection, aKey, QNVString());
    return text.IsEmpty() ? aDefault : text.ToFloat(aDefault);
}

bool QNVIniFile::WriteString(const QNVString& aSection, const QNVString& aKey, const QNVString& aValue)
{
    // Keys, values and section names are written as they are, so anything that would
    // read back as another line, another section or another key is refused.
    QNVString trimmedKey = aKey.Trim();
    // The trimmed key is tested because reading trims lines too: a key " [x" would come back as a
    // header candidate. The empty test must stay first, since the later ones look at character 0.
    if (trimmedKey.IsEmpty() || HoldsLineBreak(aKey) || aKey.Find('=') >= 0 || trimmedKey[0] == '[' ||
        trimmedKey[0] == '\'')
        return false;
    // A ']' inside the name would end it early when read back: "a]b" would become "a".
    if (HoldsLineBreak(aValue) || HoldsLineBreak(aSection) || aSection.Find(']') >= 0)
        return false;

    QNVString line = aKey + " = " + aValue;
    int index = FindKey(aSection, aKey);
    if (index >= 0)
    {
        mLines.SetKey(index, line);
        return true;
    }
    int first, end;
    if (SectionRange(aSection, first, end))
    {
        // The end is the index after the section's last entry, so the new line lands before any
        // blank or comment lines that lead up to the next header.
        mLines.Insert(end, line);
        return true;
    }
    // Reached only with a non-empty section name, as the empty one has a range in every file.
    mLines.Add("[" + aSection + "]");
    mLines.Add(line);
    return true;
}

bool QNVIniFile::DeleteSection(const QNVString& aSection)
{
    int first, end;
    if (!SectionRange(aSection, first, end))
        return false;
    // A named section loses its header too, which sits one line before the range; the global lines
    // have none.
    int from = aSection.IsEmpty() ? first : first - 1;
    // Runs from the back so that the indexes still to be deleted do not shift.
    for (int i = end - 1; i >= from; --i)
        mLines.Delete(i);
    return true;
}

// Appends the values in file order without their keys; what aList held before stays.
bool QNVIniFile::ReadSectionValues(const QNVString& aSection, QNVStringList* aList) const
{
    int first, end;
    if (!aList || !SectionRange(aSection, first, end))
        return false;
    QNVString key, value;
    for (int i = first; i < end; ++i)
    {
        if (SplitLine(mLines.Key(i), key, value))
            aList->Add(value);
    }
    return true;
}
