// Windows side of the registry face: registry keys and values.
#include "libs/foundation/platform/PlatformRegistry.h"

#include <windows.h>

namespace KvPlatform
{
HKEY RegistryCurrentUser()
{
    return HKEY_CURRENT_USER;
}

namespace
{
// All leaves the switch and gets full access, as would a value outside the enumeration.
REGSAM Rights(RegistryAccess aAccess)
{
    switch (aAccess)
    {
        case RegistryAccess::Read: return KEY_READ;
        case RegistryAccess::ReadWrite: return KEY_READ | KEY_WRITE;
        case RegistryAccess::All: break;
    }
    return KEY_ALL_ACCESS;
}

RegistryType TypeOf(DWORD aType)
{
    switch (aType)
    {
        case REG_SZ: return RegistryType::Text;
        case REG_EXPAND_SZ: return RegistryType::ExpandableText;
        case REG_DWORD: return RegistryType::Number;
        default: return RegistryType::Other;
    }
}
} // namespace

// With aCreate an existing key is opened and a missing one created, to be kept across restarts.
// aKey is null on failure; on success the caller ends it with RegistryClose.
bool RegistryOpen(HKEY aRoot, const char* aPath, RegistryAccess aAccess, bool aCreate, HKEY& aKey)
{
    aKey = nullptr;
    HKEY key = nullptr;
    LONG result;
    if (aCreate)
        result = RegCreateKeyExA(aRoot, aPath, 0, nullptr, REG_OPTION_NON_VOLATILE, Rights(aAccess), nullptr,
                                 &key, nullptr);
    else
        result = RegOpenKeyExA(aRoot, aPath, 0, Rights(aAccess), &key);
    if (result != ERROR_SUCCESS)
        return false;
    aKey = key;
    return true;
}

void RegistryClose(HKEY aKey)
{
    // A key left null by a failed RegistryOpen can be passed here.
    if (aKey)
        RegCloseKey(aKey);
}

bool RegistryValueInfo(HKEY aKey, const char* aName, RegistryType& aType, unsigned int& aSize)
{
    DWORD type = 0;
    DWORD size = 0;
    // Without a data buffer the call gives only type and size. The size is in bytes and includes a
    // stored terminator: "abc" written by RegistryWriteText gives 4.
    if (!aKey || RegQueryValueExA(aKey, aName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    aType = TypeOf(type);
    aSize = size;
    return true;
}

bool RegistryRead(HKEY aKey, const char* aName, RegistryType& aType, std::vector<unsigned char>& aData)
{
    DWORD type = 0;
    DWORD size = 0;
    if (!aKey || RegQueryValueExA(aKey, aName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    aData.assign(size, 0);
    DWORD got = size;
    // The value may change after its size was asked. If it grew, the call fails for lack of room.
    // If it was empty, the null buffer makes this a mere size query that succeeds, and the test of
    // got against size catches the growth.
    if (RegQueryValueExA(aKey, aName, nullptr, &type, aData.empty() ? nullptr : aData.data(), &got) !=
            ERROR_SUCCESS ||
        got > size)
        return false;
    // A value that shrank in between leaves no padding behind.
    aData.resize(got);
    aType = TypeOf(type);
    return true;
}

bool RegistryWriteText(HKEY aKey, const char* aName, const char* aText, int aLength)
{
    if (!aKey || !aText || aLength < 0)
        return false;
    // aLength leaves out the terminator, and the added one stores it too. aText must therefore
    // have its zero at aText[aLength].
    return RegSetValueExA(aKey, aName, 0, REG_SZ, reinterpret_cast<const BYTE*>(aText),
                          static_cast<DWORD>(aLength) + 1) == ERROR_SUCCESS;
}

bool RegistryWriteNumber(HKEY aKey, const char* aName, uint32_t aValue)
{
    if (!aKey)
        return false;
    DWORD value = aValue;
    return RegSetValueExA(aKey, aName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}
} // namespace KvPlatform
