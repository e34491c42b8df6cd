// Registry keys over the platform face.
#include "libs/foundation/platform/QNVRegistryKey.h"

#include "libs/foundation/platform/PlatformProcess.h"
#include "libs/foundation/platform/PlatformRegistry.h"

#include <vector>

namespace
{
// Wraps one open registry key in an object that owns its handle: the static openers are the only
// way to build one, and deleting it, directly or through Close, releases the handle. Reads check
// the stored type and fall back to the caller's default when the value is absent, of another type
// or malformed. Writes pass straight to the platform and report its answer.
const unsigned int kExpandLimit = 260; // an expanded text longer than a path is refused
}

QNVRegistryKey::QNVRegistryKey(HKEY aKey, bool aWritable)
    : mKey(aKey)
    , mWritable(aWritable)
{
}

QNVRegistryKey::~QNVRegistryKey()
{
    KvPlatform::RegistryClose(mKey);
}

QNVRegistryKey* QNVRegistryKey::Open(HKEY aRoot, const QNVString& aPath, bool aWritable)
{
    using KvPlatform::RegistryAccess;
    HKEY key = nullptr;
    if (!aWritable)
    {
        if (!KvPlatform::RegistryOpen(aRoot, aPath.c_str(), RegistryAccess::Read, false, key))
            return nullptr;
        return new QNVRegistryKey(key, false);
    }
    // An existing key is tried first; only when that fails does the second call ask for creation.
    // The read-only branch above never creates one.
    if (!KvPlatform::RegistryOpen(aRoot, aPath.c_str(), RegistryAccess::All, false, key) &&
        !KvPlatform::RegistryOpen(aRoot, aPath.c_str(), RegistryAccess::All, true, key))
        return nullptr;
    return new QNVRegistryKey(key, true);
}

QNVRegistryKey* QNVRegistryKey::OpenExisting(HKEY aRoot, const QNVString& aPath)
{
    HKEY key = nullptr;
    if (!KvPlatform::RegistryOpen(aRoot, aPath.c_str(), KvPlatform::RegistryAccess::ReadWrite, false, key))
        return nullptr;
    return new QNVRegistryKey(key, true);
}

bool QNVRegistryKey::Close(QNVRegistryKey* aKey)
{
    if (!aKey)
        return false;
    delete aKey;
    return true;
}

bool QNVRegistryKey::ValueExists(const QNVString& aName) const
{
    KvPlatform::RegistryType type;
    unsigned int size = 0;
    return KvPlatform::RegistryValueInfo(mKey, aName.c_str(), type, size);
}

// An existing value with no data also gives 0, so ValueExists is needed to tell the two apart.
int QNVRegistryKey::ValueSize(const QNVString& aName) const
{
    KvPlatform::RegistryType type;
    unsigned int size = 0;
    if (!KvPlatform::RegistryValueInfo(mKey, aName.c_str(), type, size))
        return 0;
    return static_cast<int>(size);
}

QNVString QNVRegistryKey::ReadString(const QNVString& aName, const QNVString& aDefault) const
{
    using KvPlatform::RegistryType;
    RegistryType type;
    std::vector<unsigned char> data;
    if (!KvPlatform::RegistryRead(mKey, aName.c_str(), type, data))
        return aDefault;
    // A number is refused here, since its raw bytes would otherwise be taken for characters.
    if (type != RegistryType::Text && type != RegistryType::ExpandableText)
        return aDefault;
    // A stored value need not carry its terminator; the text ends at the first zero.
    data.push_back(0);
    QNVString text(reinterpret_cast<const char*>(data.data()));
    // Plain text keeps its percent signs; only the expandable type goes through expansion.
    if (type == RegistryType::Text)
        return text;
    std::string expanded;
    if (!KvPlatform::ExpandEnvironment(text.c_str(), kExpandLimit, expanded))
        return aDefault;
    return QNVString(expanded.c_str());
}

int QNVRegistryKey::ReadInt(const QNVString& aName, int aDefault) const
{
    using KvPlatform::RegistryType;
    RegistryType type;
    std::vector<unsigned char> data;
    if (!KvPlatform::RegistryRead(mKey, aName.c_str(), type, data) || type != RegistryType::Number ||
        data.size() != 4)
        return aDefault;
    // The bytes are stored lowest first: 2C 01 00 00 gives 44 + 256 = 300. Widening to unsigned
    // before the shift keeps the top byte out of a sign bit.
    uint32_t value = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                     (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
    return static_cast<int>(value);
}

bool QNVRegistryKey::WriteString(const QNVString& aName, const QNVString& aText)
{
    return KvPlatform::RegistryWriteText(mKey, aName.c_str(), aText.c_str(), aText.Length());
}

// A negative number keeps its bit pattern: -1 is stored as FFFFFFFF, and ReadInt casts it back to
// -1.
bool QNVRegistryKey::WriteInt(const QNVString& aName, int aValue)
{
    return KvPlatform::RegistryWriteNumber(mKey, aName.c_str(), static_cast<uint32_t>(aValue));
}
