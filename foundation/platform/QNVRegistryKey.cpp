/*
 * Wraps one registry key handle in an object that exists only after the key was opened. Open is
 * the factory and hands ownership to the caller, who ends it with Close; the destructor then
 * releases the handle. In between, values are read with a default for every failure and written
 * with a success flag. Reads check the stored type, so a value of the wrong kind counts like a
 * missing one.
 */
#include "foundation/platform/QNVRegistryKey.h"

#include <windows.h>

#include <vector>

// Takes over the handle; the destructor closes it, so the caller must not.
QNVRegistryKey::QNVRegistryKey(HKEY aKey, bool aWritable) : mKey(aKey), mWritable(aWritable) {}

QNVRegistryKey::~QNVRegistryKey()
{
    if (mKey)
        RegCloseKey(mKey);
}

// Read-only access never creates a key and gives null when it is missing. Writable access opens
// the key or, if that fails for whatever reason, tries to create it; null then means both attempts
// failed.
QNVRegistryKey* QNVRegistryKey::Open(HKEY aRoot, const QNVString& aPath, bool aWritable)
{
    HKEY key = nullptr;
    if (!aWritable)
    {
        if (RegOpenKeyExA(aRoot, aPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return nullptr;
        return new QNVRegistryKey(key, false);
    }
    if (RegOpenKeyExA(aRoot, aPath.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    {
        key = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExA(aRoot, aPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
            return nullptr;
    }
    return new QNVRegistryKey(key, true);
}

// Deletes the object, so the pointer is dead after a true result. Null is accepted and gives
// false.
bool QNVRegistryKey::Close(QNVRegistryKey* aKey)
{
    if (!aKey)
        return false;
    delete aKey;
    return true;
}

// Counts the bytes as stored, including a terminator: "abc" normally gives 4. A result of 0 may
// mean an empty value as well as a missing one.
int QNVRegistryKey::ValueSize(const QNVString& aName) const
{
    if (!mKey)
        return 0;
    DWORD size = 0;
    if (RegQueryValueExA(mKey, aName.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return 0;
    return (int)size;
}

QNVString QNVRegistryKey::ReadString(const QNVString& aName, const QNVString& aDefault) const
{
    if (!mKey)
        return aDefault;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(mKey, aName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return aDefault;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return aDefault;
    // One spare byte: a stored value need not carry its terminator.
    std::vector<char> buffer(size + 1, 0);
    DWORD got = size;
    // The buffer was measured by an earlier query; if the value has grown since, this call fails
    // and the default is returned.
    if (RegQueryValueExA(mKey, aName.c_str(), nullptr, &type, (BYTE*)buffer.data(), &got) !=
            ERROR_SUCCESS ||
        got > size)
        return aDefault;
    // At most got equals size, which is the index of the spare byte, so this write stays inside
    // the buffer.
    buffer[got] = 0;
    QNVString text(buffer.data());
    if (type == REG_SZ)
        return text;
    char expanded[MAX_PATH + 1];
    // Only REG_EXPAND_SZ text gets here, to have variables such as %TEMP% replaced. The returned
    // length includes the terminator, and one above MAX_PATH means the result did not fit.
    DWORD length = ExpandEnvironmentStringsA(text.c_str(), expanded, MAX_PATH);
    if (length == 0 || length > MAX_PATH)
        return aDefault;
    return QNVString(expanded);
}

int QNVRegistryKey::ReadInt(const QNVString& aName, int aDefault) const
{
    if (!mKey)
        return aDefault;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(mKey, aName.c_str(), nullptr, &type, (BYTE*)&value, &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != 4)
        return aDefault;
    return (int)value;
}

// The value is stored as REG_SZ, so overwriting a REG_EXPAND_SZ value ends its variable expansion
// in ReadString. The added byte is the terminator.
bool QNVRegistryKey::WriteString(const QNVString& aName, const QNVString& aText)
{
    if (!mKey)
        return false;
    return RegSetValueExA(mKey, aName.c_str(), 0, REG_SZ, (const BYTE*)aText.c_str(),
                          (DWORD)aText.Length() + 1) == ERROR_SUCCESS;
}

// Negative numbers keep their bits in the DWORD, and ReadInt restores them with the opposite cast.
// mWritable is not consulted: on a key opened for reading, the system refuses the write and the
// result is false.
bool QNVRegistryKey::WriteInt(const QNVString& aName, int aValue)
{
    if (!mKey)
        return false;
    DWORD value = (DWORD)aValue;
    return RegSetValueExA(mKey, aName.c_str(), 0, REG_DWORD, (const BYTE*)&value,
                          sizeof(value)) == ERROR_SUCCESS;
}
