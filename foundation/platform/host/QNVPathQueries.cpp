// Host build: the file-system queries of the path functions, through std::filesystem
// (a mask is matched with '*' and '?' on the file name, case ignored).
#include "foundation/pack/QNVPath.h"

#include "foundation/text/QNVStringList.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string HostPath(const QNVString& aPath)
{
    std::string path = aPath.c_str();
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

// Recursive match of the whole name. A '*' either stands for nothing, and the mask moves on, or
// takes one character of the name and stays. For "*.dat" and "a.DAT" the star takes the "a", then
// ".dat" equals ".DAT" with case ignored.
bool MatchMask(const char* aMask, const char* aName)
{
    if (*aMask == '\0')
        return *aName == '\0';
    if (*aMask == '*')
        return MatchMask(aMask + 1, aName) || (*aName != '\0' && MatchMask(aMask, aName + 1));
    if (*aName == '\0')
        return false;
    // tolower is undefined for negative values, so name bytes above 0x7F are cast to unsigned
    // char.
    if (*aMask != '?' && std::tolower(static_cast<unsigned char>(*aMask)) !=
                             std::tolower(static_cast<unsigned char>(*aName)))
        return false;
    return MatchMask(aMask + 1, aName + 1);
}

}  // namespace

// Matches are added to aList without clearing it. A matching subfolder is not added but still
// makes the result true, so true does not promise a new entry.
bool QNVListFiles(const QNVString& aFolder, QNVStringList& aList, const QNVString& aMask)
{
    const QNVString folder = QNVAddTrailingBackslash(aFolder);
    std::error_code error;
    std::filesystem::directory_iterator entries(HostPath(folder), error);
    if (error)
        return false;
    bool found = false;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!MatchMask(aMask.c_str(), name.c_str()))
            continue;
        found = true;
        if (!entry.is_directory(error))
            aList.Add(folder + name.c_str());
    }
    return found;
}

bool QNVFileExists(const QNVString& aPath)
{
    std::error_code error;
    // The error_code overload does not throw: a missing path, like a folder, gives false.
    return std::filesystem::is_regular_file(HostPath(aPath), error);
}

QNVString QNVModuleFileName()
{
    std::error_code error;
    // On Linux this link points to the running program; if it can't be read, the result is an
    // empty name.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QNVString() : QNVString(self.string().c_str());
}
