/*
 * Keeps one account name per world in the current user's registry. Both read and write build the
 * path with key_for, open the key, use its "name" value and close the key before returning.
 */
#include "libs/client/screens/account/account_name_memory.h"

#include "libs/foundation/platform/QNVRegistryKey.h"

const char* const c_registry_account_names::key_base = "Software\\Veltrum\\Kickvale\\Accounts\\";

QNVString c_registry_account_names::key_for(const QNVString& world)
{
    // A world called "North\East" gets the key "NorthEast" below the base, so names that differ
    // only in backslashes share one entry.
    QNVString key = key_base;
    for (int i = 0; i < world.Length(); ++i)
        if (world[i] != '\\')
            key += world[i];
    return key;
}

QNVString c_registry_account_names::read(const QNVString& world)
{
    QNVRegistryKey* key = QNVRegistryKey::Open(KvPlatform::RegistryCurrentUser(), key_for(world), true);
    // A key that cannot be opened reads as no remembered name.
    if (!key)
        return QNVString();
    const QNVString name = key->ReadString("name", QNVString());
    QNVRegistryKey::Close(key);
    return name;
}

bool c_registry_account_names::write(const QNVString& world, const QNVString& name)
{
    QNVRegistryKey* key = QNVRegistryKey::Open(KvPlatform::RegistryCurrentUser(), key_for(world), true);
    if (!key)
        return false;
    const bool written = key->WriteString("name", name);
    QNVRegistryKey::Close(key);
    return written;
}
