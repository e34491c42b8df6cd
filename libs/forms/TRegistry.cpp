/*
 * Keeps at most one key open and forwards value reads and writes to it, so OpenKey has to succeed
 * before values can be reached. While mKey is null, reads give back the caller's default, and
 * writes and ValueExists answer false.
 */
#include "libs/forms/TRegistry.h"

#include "libs/foundation/platform/QNVRegistryKey.h"

namespace
{
// A leading '\' names the same key as without it.
QNVString KeyPath(const std::string& aPath)
{
    // The whole run of leading backslashes is skipped: "\Software\X" becomes "Software\X". A path
    // that is empty or holds nothing but backslashes becomes an empty string.
    size_t start = aPath.find_first_not_of('\\');
    return start == std::string::npos ? QNVString() : QNVString(aPath.c_str() + start);
}

QNVString Text(const std::string& aText)
{
    return QNVString(aText.c_str(), static_cast<int>(aText.size()));
}
} // namespace

TRegistry::TRegistry()
    : mRoot(KvPlatform::RegistryCurrentUser())
    , mKey(nullptr)
{
}

TRegistry::~TRegistry()
{
    CloseKey();
}

void TRegistry::SetRootKey(HKEY aRoot)
{
    // An open key lies below the old root, so after a change of root the caller has to call
    // OpenKey again.
    CloseKey();
    mRoot = aRoot;
}

bool TRegistry::OpenKey(const std::string& aPath, bool aCanCreate)
{
    // The old key is closed even if the new one then fails to open, which leaves no key open.
    CloseKey();
    QNVString path = KeyPath(aPath);
    mKey = aCanCreate ? QNVRegistryKey::Open(mRoot, path, true) : QNVRegistryKey::OpenExisting(mRoot, path);
    return mKey != nullptr;
}

void TRegistry::CloseKey()
{
    QNVRegistryKey::Close(mKey);
    // Clearing the pointer keeps a later call, such as the destructor's, from closing the same key
    // twice.
    mKey = nullptr;
}

bool TRegistry::ValueExists(const std::string& aName) const
{
    return mKey && mKey->ValueExists(Text(aName));
}

int TRegistry::ReadInteger(const std::string& aName, int aDefault) const
{
    return mKey ? mKey->ReadInt(Text(aName), aDefault) : aDefault;
}

bool TRegistry::WriteInteger(const std::string& aName, int aValue)
{
    return mKey && mKey->WriteInt(Text(aName), aValue);
}

std::string TRegistry::ReadString(const std::string& aName, const std::string& aDefault) const
{
    if (!mKey)
        return aDefault;
    QNVString text = mKey->ReadString(Text(aName), Text(aDefault));
    return std::string(text.c_str(), static_cast<size_t>(text.Length()));
}

bool TRegistry::WriteString(const std::string& aName, const std::string& aValue)
{
    return mKey && mKey->WriteString(Text(aName), Text(aValue));
}
