// Values of the current user's registry as the game client keeps them (its sound settings,
// the account name remembered per world), read and written by the tests around a client run.
#pragma once

#include <windows.h>

#include <string>

namespace user_registry
{
const char* const kSound = "Software\\Veltrum\\Kickvale\\Sound";
const char* const kAccounts = "Software\\Veltrum\\Kickvale\\Accounts\\";

// The DWORD value, or the fallback when the key or the value is missing.
inline DWORD read_dword(const std::string& key, const char* name, DWORD fallback)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return fallback;
    return value;
}

inline std::string read_string(const std::string& key, const char* name)
{
    char value[256] = "";
    DWORD size = sizeof(value);
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::string();
    return value;
}

inline bool write_dword(const std::string& key, const char* name, DWORD value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool written = RegSetValueExA(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                        sizeof(value)) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return written;
}

// Removes the value; true when it is gone (also when it never was there).
inline bool delete_value(const std::string& key, const char* name)
{
    HKEY handle = nullptr;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &handle);
    if (opened == ERROR_FILE_NOT_FOUND)
        return true;
    if (opened != ERROR_SUCCESS)
        return false;
    const LONG status = RegDeleteValueA(handle, name);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Drops the account name remembered for a world (a test that types the name starts blank).
inline bool forget_account(const std::string& world)
{
    return delete_value(std::string(kAccounts) + world, "name");
}
} // namespace user_registry
