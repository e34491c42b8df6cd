// QNVRegistryKey: one open key of the Windows registry with text and 32-bit integer
// values. Every platform error answers false or the given default.
#pragma once

#include "libs/foundation/platform/PlatformRegistry.h"
#include "libs/foundation/text/QNVString.h"

class QNVRegistryKey
{
public:
    // Opens aPath below aRoot (such as HKEY_CURRENT_USER). A writable key is created
    // when it does not exist yet. Null when the key cannot be had.
    static QNVRegistryKey* Open(HKEY aRoot, const QNVString& aPath, bool aWritable);
    // Opens an existing key for reading and writing values; never creates one.
    static QNVRegistryKey* OpenExisting(HKEY aRoot, const QNVString& aPath);
    // Closes the handle and deletes the object; false for null.
    static bool Close(QNVRegistryKey* aKey);

    ~QNVRegistryKey();
    QNVRegistryKey(const QNVRegistryKey&) = delete;
    QNVRegistryKey& operator=(const QNVRegistryKey&) = delete;

    bool IsOpen() const { return mKey != nullptr; }
    bool IsWritable() const { return mWritable; }
    bool ValueExists(const QNVString& aName) const;
    // Size of the value in bytes; 0 when it does not exist.
    int ValueSize(const QNVString& aName) const;
    // A text value (environment variables expanded for an expandable one).
    QNVString ReadString(const QNVString& aName, const QNVString& aDefault) const;
    // A 4-byte integer value.
    int ReadInt(const QNVString& aName, int aDefault) const;
    bool WriteString(const QNVString& aName, const QNVString& aText);
    bool WriteInt(const QNVString& aName, int aValue);

private:
    QNVRegistryKey(HKEY aKey, bool aWritable);

    HKEY mKey;
    bool mWritable;
};
