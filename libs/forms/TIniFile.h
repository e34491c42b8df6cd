// TIniFile: reads and writes one settings file, a face over the foundation's QNVIniFile
// that reads the file at every call and writes it back at every change. A name without a
// folder is taken from the program's folder, and a relative path is made full against the
// current folder.
#pragma once

#include <string>

class TIniFile
{
public:
    explicit TIniFile(const std::string& aFileName);

    // The full path the object reads and writes.
    const std::string& FileName() const { return mFileName; }

    // The value (without surrounding blanks), aDefault when the key is missing. Section and
    // key names ignore case.
    std::string ReadString(const std::string& aSection, const std::string& aKey,
                           const std::string& aDefault) const;
    // A decimal number with an optional '-', or hexadecimal after "$" or "0x"
    // (QNVIniFile::ReadSettingInteger); aDefault when missing or not a number.
    int ReadInteger(const std::string& aSection, const std::string& aKey, int aDefault) const;
    // Replaces or adds the entry as "key=value", keeping every other line. False when the
    // file exists but cannot be read, cannot be written, or the names or the value would not
    // read back as written (line breaks, '=' in the key, ']' in the section).
    bool WriteString(const std::string& aSection, const std::string& aKey, const std::string& aValue);
    bool WriteInteger(const std::string& aSection, const std::string& aKey, int aValue);

private:
    std::string mFileName;
};
