// The sound manager keeps its settings under HKEY_CURRENT_USER, and every Wine program of one
// prefix shares one registry while CTest runs the tests side by side. PrivateCurrentUser points
// HKEY_CURRENT_USER of this process at a fresh key of its own for its life, so a test reads
// only the settings it wrote itself; the key is removed at the end. The host build has no
// registry: nothing to do there.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string>

class PrivateCurrentUser
{
public:
    PrivateCurrentUser()
        : m_path("Software\\KvTests-current-user-" + std::to_string(GetCurrentProcessId()))
    {
        DeleteTree(HKEY_CURRENT_USER, m_path.c_str()); // left by a run that crashed
        if (RegCreateKeyExA(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                            nullptr) == ERROR_SUCCESS)
            RegOverridePredefKey(HKEY_CURRENT_USER, m_key);
    }
    ~PrivateCurrentUser()
    {
        if (!m_key)
            return;
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(m_key);
        DeleteTree(HKEY_CURRENT_USER, m_path.c_str());
    }
    PrivateCurrentUser(const PrivateCurrentUser&) = delete;
    PrivateCurrentUser& operator=(const PrivateCurrentUser&) = delete;

private:
    // The key with everything below it; false when it stays.
    static bool DeleteTree(HKEY parent, const char* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return false;
        char child[256];
        DWORD length = sizeof(child);
        while (RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
               DeleteTree(key, child))
            length = sizeof(child);
        RegCloseKey(key);
        return RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
    }

    std::string m_path;
    HKEY m_key = nullptr;
};
#else
struct PrivateCurrentUser
{
    PrivateCurrentUser() {}
};
#endif
