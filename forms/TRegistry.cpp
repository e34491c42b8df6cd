/*
 * Keeps at most one registry key open below a chosen root, the current user's by default, and
 * reads and writes named values in it. OpenKey must succeed before values can be reached: until
 * then reads give their default and writes return false. Changing the root or opening another key
 * closes the present one first, and the destructor closes the last.
 */
#include "forms/TRegistry.h"

#include <windows.h>

#include <vector>

namespace
{
// A leading '\' names the same key as without it.
std::string KeyPath(const std::string& aPath)
{
    size_t start = aPath.find_first_not_of('\\');
    return start == std::string::npos ? std::string() : aPath.substr(start);
}
} // namespace

TRegistry::TRegistry() : mRoot(HKEY_CURRENT_USER), mKey(nullptr)
{
}

TRegistry::~TRegistry()
{
    CloseKey();
}

// The open key belongs to the old root, so it is closed here, and OpenKey must be called again
// before the next read or write.
void TRegistry::SetRootKey(HKEY aRoot)
{
    CloseKey();
    mRoot = aRoot;
}

// The previous key is closed before the attempt, so a failed call leaves no key open rather than
// the old one. Both branches ask for read and write access, so a key the user may only read does
// not open, even for a caller that just wants to read.
bool TRegistry::OpenKey(const std::string& aPath, bool aCanCreate)
{
    CloseKey();
    std::string path = KeyPath(aPath);
    HKEY key = nullptr;
    LONG result;
    if (aCanCreate)
        result = RegCreateKeyExA(mRoot, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    else
        result = RegOpenKeyExA(mRoot, path.c_str(), 0, KEY_READ | KEY_WRITE, &key);
    if (result != ERROR_SUCCESS)
        return false;
    // The handle reaches the member only after success, so a non-null mKey is an open key.
    mKey = key;
    return true;
}

void TRegistry::CloseKey()
{
    if (mKey)
        RegCloseKey(mKey);
    // Clearing the handle makes repeated calls harmless and keeps the destructor from closing it
    // twice.
    mKey = nullptr;
}

// With no type, data or size requested, the query only tells whether the name exists, whatever its
// type.
bool TRegistry::ValueExists(const std::string& aName) const
{
    return mKey &&
           RegQueryValueExA(mKey, aName.c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
}

int TRegistry::ReadInteger(const std::string& aName, int aDefault) const
{
    if (!mKey)
        return aDefault;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The size passed in limits the read to four bytes, so a longer value fails the query. A
    // shorter value or another type, such as a number stored as text, also gives the default.
    if (RegQueryValueExA(mKey, aName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return aDefault;
    return static_cast<int>(value);
}

bool TRegistry::WriteInteger(const std::string& aName, int aValue)
{
    // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF, and ReadInteger casts it back to
    // -1.
    DWORD value = static_cast<DWORD>(aValue);
    return mKey && RegSetValueExA(mKey, aName.c_str(), 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&value),
                                  sizeof(value)) == ERROR_SUCCESS;
}

std::string TRegistry::ReadString(const std::string& aName, const std::string& aDefault) const
{
    if (!mKey)
        return aDefault;
    DWORD type = 0;
    DWORD size = 0;
    // The first query fetches only type and size, the second the data. Text with environment
    // variables (REG_EXPAND_SZ) is not accepted here.
    if (RegQueryValueExA(mKey, aName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return aDefault;
    std::vector<char> buffer(size + 1, '\0');
    // The value may change between the two queries: one that has grown fails this call, and the
    // type is tested again.
    if (RegQueryValueExA(mKey, aName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return aDefault;
    // The stored size counts the terminator, so "abc" normally arrives as 4 bytes and is cut to 3
    // below.
    std::string text(buffer.data(), size);
    // Stored texts normally end with their terminating zero.
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

bool TRegistry::WriteString(const std::string& aName, const std::string& aValue)
{
    // The size of a REG_SZ value includes its terminating zero, hence the extra byte.
    return mKey && RegSetValueExA(mKey, aName.c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(aValue.c_str()),
                                  static_cast<DWORD>(aValue.size() + 1)) == ERROR_SUCCESS;
}
