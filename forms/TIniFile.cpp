/*
 * Turns a file name into a full path once, at construction, and sends each later read and write
 * through the Windows profile functions with that path. Text is the only stored form: the integer
 * methods convert on top of the string methods, and a strict parser decides whether the text
 * counts as a number. The object holds no other state and does not keep the file open, so calls
 * may come in any order.
 */
#include "forms/TIniFile.h"

#include "forms/FormsPlatform.h"

#include <climits>
#include <vector>

namespace
{
// A name with no separator or colon is appended directly to the program folder, which must
// therefore end with its own separator.
std::string FullPath(const std::string& aFileName)
{
    if (aFileName.find_first_of("\\/:") == std::string::npos)
        return FormsPlatform::ProgramFolder() + aFileName;
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetFullPathNameA(aFileName.c_str(), MAX_PATH, buffer, nullptr);
    // Zero means failure. A path that does not fit makes the call return the needed size, which is
    // above MAX_PATH; in both cases the name is used as given.
    if (length == 0 || length > MAX_PATH)
        return aFileName;
    return std::string(buffer, length);
}

// Accepts the text only if all of it, apart from outer spaces and tabs, is one number; aValue is
// written only on success. For " -12 " begin is 1 and end is 3, the sign moves i to 2, and the
// digits give 12, then -12.
bool ParseInteger(const std::string& aText, int& aValue)
{
    size_t begin = aText.find_first_not_of(" \t");
    size_t end = aText.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    size_t i = begin;
    bool negative = false;
    if (aText[i] == '-' || aText[i] == '+')
        negative = aText[i++] == '-';
    // A sign with no digit after it is not a number.
    if (i > end)
        return false;
    long long value = 0;
    for (; i <= end; ++i)
    {
        char c = aText[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value far from overflowing long long. The limit is
        // 2147483648, one above INT_MAX, so that the magnitude of INT_MIN gets through; the range
        // check after the loop then refuses it when it is positive.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return false;
    aValue = static_cast<int>(value);
    return true;
}
} // namespace

TIniFile::TIniFile(const std::string& aFileName) : mFileName(FullPath(aFileName))
{
}

std::string TIniFile::ReadString(const std::string& aSection, const std::string& aKey,
                                 const std::string& aDefault) const
{
    // The profile function cuts a value that does not fit: grow until it does.
    for (DWORD size = 256; size <= (1u << 20); size *= 2)
    {
        std::vector<char> buffer(size);
        DWORD length = GetPrivateProfileStringA(aSection.c_str(), aKey.c_str(), aDefault.c_str(),
                                                buffer.data(), size, mFileName.c_str());
        // A cut value returns size - 1, so a length of 255 in the first buffer is ambiguous and
        // leads to a retry with 512. Beyond 1048576 bytes the default is returned.
        if (length < size - 1)
            return std::string(buffer.data(), length);
    }
    return aDefault;
}

int TIniFile::ReadInteger(const std::string& aSection, const std::string& aKey,
                          int aDefault) const
{
    int value = aDefault;
    // A missing key reads as empty text, which the parser refuses, so it takes the same way to
    // aDefault as malformed text.
    if (!ParseInteger(ReadString(aSection, aKey, std::string()), value))
        return aDefault;
    return value;
}

bool TIniFile::WriteString(const std::string& aSection, const std::string& aKey,
                           const std::string& aValue)
{
    return WritePrivateProfileStringA(aSection.c_str(), aKey.c_str(), aValue.c_str(),
                                      mFileName.c_str()) != 0;
}

bool TIniFile::WriteInteger(const std::string& aSection, const std::string& aKey, int aValue)
{
    // The decimal text written here is a form ParseInteger accepts over the whole int range.
    return WriteString(aSection, aKey, std::to_string(aValue));
}
