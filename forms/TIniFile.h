// TIniFile: reads and writes one settings file through the system's profile
// functions. Those take a bare file name as a file of the Windows folder, so a name
// without a folder is taken from the program's folder, and a relative path is made
// full against the current folder.
#pragma once

#include <string>

class TIniFile
{
public:
    explicit TIniFile(const std::string& aFileName);

    // The full path the object reads and writes.
    const std::string& FileName() const { return mFileName; }

    // The value (without surrounding blanks), aDefault when the key is missing.
    std::string ReadString(const std::string& aSection, const std::string& aKey,
                           const std::string& aDefault) const;
    // A decimal number with an optional sign; aDefault when missing or not a number.
    int ReadInteger(const std::string& aSection, const std::string& aKey, int aDefault) const;
    bool WriteString(const std::string& aSection, const std::string& aKey,
                     const std::string& aValue);
    bool WriteInteger(const std::string& aSection, const std::string& aKey, int aValue);

private:
    std::string mFileName;
};
