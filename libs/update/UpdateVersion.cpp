/*
 * Keeps the installed version number in a file and a registry value. Reading consults the file
 * alone, while writing goes to the registry first and then to the file.
 */
#include "libs/update/UpdateVersion.h"

#include "libs/foundation/platform/QNVRegistryKey.h"
#include "libs/foundation/streams/QNVXORFileStream.h"


const char* const kUpdateVersionFile = "data\\version.dat";
const char* const kUpdateInstallKey = "Software\\Veltrum\\Kickvale\\Install";
const char* const kUpdateVersionValue = "version";

int ReadVersionNumber()
{
    int version = 1;
    QNVXORFileStream file;
    if (file.OpenRead(kUpdateVersionFile))
    {
        // Read into a separate variable, so that a failed read leaves the fallback of 1 untouched.
        int stored = 0;
        if (file.ReadInt(stored))
            version = stored;
        file.Close();
    }
    return version;
}

bool WriteVersionNumber(int aVersion)
{
    QNVRegistryKey* key = QNVRegistryKey::Open(KvPlatform::RegistryCurrentUser(), kUpdateInstallKey, true);
    if (key)
    {
        key->WriteInt(kUpdateVersionValue, aVersion);
        QNVRegistryKey::Close(key);
    }
    QNVXORFileStream file;
    if (!file.OpenWrite(kUpdateVersionFile))
        return false;
    // The outcome is held until after Close, so a failed write still closes the stream.
    bool written = file.WriteInt(aVersion);
    file.Close();
    return written;
}
