// The registry on a POSIX host: there is none, so every call fails cleanly.
#include "libs/foundation/platform/PlatformRegistry.h"

#include <cstdint>

namespace KvPlatform
{
HKEY RegistryCurrentUser()
{
    // The system's value of the root, sign-extended like a handle.
    return reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(0x80000001u)));
}

bool RegistryOpen(HKEY, const char*, RegistryAccess, bool, HKEY& aKey)
{
    aKey = nullptr;
    return false;
}

void RegistryClose(HKEY)
{
}

bool RegistryValueInfo(HKEY, const char*, RegistryType&, unsigned int&)
{
    return false;
}

bool RegistryRead(HKEY, const char*, RegistryType&, std::vector<unsigned char>&)
{
    return false;
}

bool RegistryWriteText(HKEY, const char*, const char*, int)
{
    return false;
}

bool RegistryWriteNumber(HKEY, const char*, uint32_t)
{
    return false;
}
} // namespace KvPlatform
