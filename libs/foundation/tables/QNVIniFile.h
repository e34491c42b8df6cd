// QNVIniFile: a settings file kept as its list of text lines. Entries ("key = value")
// are read and written in sections ("[name]" on a line of its own) without
// reformatting anything else: comments, blank lines and line order survive a change.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class QNVPackFile;

class QNVIniFile
{
public:
    QNVIniFile();
    ~QNVIniFile();
    QNVIniFile(const QNVIniFile&) = delete;
    QNVIniFile& operator=(const QNVIniFile&) = delete;

    // Replaces the lines with those of a plain disk file (other writers denied).
    bool LoadFromFile(const QNVString& aPath);
    // Replaces the lines with those of a scrambled loose file or a pack entry.
    bool Load(const QNVString& aName, QNVPackFile* aPack, const QNVString& aBaseFolder);
    // Writes the lines joined by CR LF, without a line break after the last one.
    bool SaveToFile(const QNVString& aPath);

    // An empty section name stands for the global part before the first header.
    bool SectionExists(const QNVString& aSection) const;
    bool KeyExists(const QNVString& aSection, const QNVString& aKey) const;
    QNVString ReadString(const QNVString& aSection, const QNVString& aKey, const QNVString& aDefault) const;
    int ReadInt(const QNVString& aSection, const QNVString& aKey, int aDefault) const;
    float ReadFloat(const QNVString& aSection, const QNVString& aKey, float aDefault) const;
    // The value read as the platform's ini object reads numbers (QNVParseSettingInteger);
    // the default when the key is missing or the value is no such number.
    int ReadSettingInteger(const QNVString& aSection, const QNVString& aKey, int aDefault) const;

    // Replaces the entry, or inserts it after the section's last entry, or appends
    // the section and the entry. Refused (false) when the key is empty or when the
    // section, key or value would not read back as written: a line break in any of
    // them, a ']' in the section name, a '=' in the key, or a key that starts a
    // section header or a comment.
    bool WriteString(const QNVString& aSection, const QNVString& aKey, const QNVString& aValue);
    // Removes the header and the section's entries; its trailing comments and blank
    // lines stay. False when the section has no header.
    bool DeleteSection(const QNVString& aSection);
    // Adds the value of every entry of the section, in order.
    bool ReadSectionValues(const QNVString& aSection, QNVStringList* aList) const;

    // Line range [aFirst, aEnd) of a section's entries, without its trailing blank
    // and comment lines. False when the section has no header.
    bool SectionRange(const QNVString& aSection, int& aFirst, int& aEnd) const;
    void GlobalRange(int& aFirst, int& aEnd) const;
    // Line index of the first entry with that key in the section, -1 when none.
    int FindKey(const QNVString& aSection, const QNVString& aKey) const;

    static bool IsSectionHeader(const QNVString& aLine, const QNVString& aName);
    static bool IsAnySectionHeader(const QNVString& aLine);
    static bool IsBlankLine(const QNVString& aLine);
    static bool IsCommentLine(const QNVString& aLine);
    // True for an entry line: a '=' after position 0 of the trimmed line.
    static bool SplitLine(const QNVString& aLine, QNVString& aKey, QNVString& aValue);

    QNVStringList& Lines() { return mLines; }
    const QNVStringList& Lines() const { return mLines; }

private:
    // Moves aEnd back over trailing blank and comment lines, not before aFirst.
    void TrimRangeEnd(int aFirst, int& aEnd) const;

    QNVStringList mLines;
};
