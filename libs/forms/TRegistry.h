// TRegistry: one open key below a root key (default HKEY_CURRENT_USER) with 32-bit
// integer and text values, a face over the foundation's QNVRegistryKey. Every platform
// error answers false or the default.
#pragma once

#include "libs/foundation/platform/PlatformRegistry.h"

#include <string>

class QNVRegistryKey;

class TRegistry
{
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return mRoot; }
    void SetRootKey(HKEY aRoot);

    // Opens aPath below the root for reading and writing, creating it (and missing
    // parents) when aCanCreate. Closes the key open before.
    bool OpenKey(const std::string& aPath, bool aCanCreate);
    void CloseKey();
    bool HasOpenKey() const { return mKey != nullptr; }

    bool ValueExists(const std::string& aName) const;
    // A REG_DWORD value; aDefault when missing or of another type.
    int ReadInteger(const std::string& aName, int aDefault) const;
    bool WriteInteger(const std::string& aName, int aValue);
    // A text value (an expandable one expanded); aDefault when missing or of another type.
    std::string ReadString(const std::string& aName, const std::string& aDefault) const;
    bool WriteString(const std::string& aName, const std::string& aValue);

private:
    HKEY mRoot;
    QNVRegistryKey* mKey;
};
