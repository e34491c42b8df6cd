// The platform face for the registry: keys below a root, typed values. Windows side in
// win32/PlatformRegistry.cpp; the POSIX side (host/PlatformRegistry.cpp) has no registry
// and fails every call cleanly.
#pragma once

#include <cstdint>
#include <vector>

// The registry's key handle, as the system declares it (no definition needed here).
struct HKEY__;
typedef struct HKEY__* HKEY;

namespace KvPlatform
{
// The current user's root key (HKEY_CURRENT_USER).
HKEY RegistryCurrentUser();

enum class RegistryAccess
{
    Read,      // reading only
    ReadWrite, // reading and writing values
    All        // every right of the key
};

// Opens aPath below aRoot (such as HKEY_CURRENT_USER) with the access; with aCreate the
// key and its missing parents are created. False when the key cannot be had.
bool RegistryOpen(HKEY aRoot, const char* aPath, RegistryAccess aAccess, bool aCreate, HKEY& aKey);
void RegistryClose(HKEY aKey);

enum class RegistryType
{
    Text,           // a text with its terminator
    ExpandableText, // a text with %NAME% references
    Number,         // a 32-bit number, little-endian
    Other
};

// Size and type of a value; false when it does not exist.
bool RegistryValueInfo(HKEY aKey, const char* aName, RegistryType& aType, unsigned int& aSize);
// The value's bytes and type; false when it does not exist or cannot be read.
bool RegistryRead(HKEY aKey, const char* aName, RegistryType& aType, std::vector<unsigned char>& aData);
// Stores aLength characters and the terminator that follows them as a text value.
bool RegistryWriteText(HKEY aKey, const char* aName, const char* aText, int aLength);
bool RegistryWriteNumber(HKEY aKey, const char* aName, uint32_t aValue);
} // namespace KvPlatform
