// Entry names of update archives: the safety check, the path normaliser and the folder
// test, with the promise that a safe name normalised under a folder stays inside it.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/launcher/install/ArchiveEntryName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const QNVString name = FuzzText(aData, aSize);
    const bool safe = IsSafeArchiveEntryName(name);
    KV_FUZZ_SEED_REACHED(safe);
    NormaliseArchivePath(name);
    const QNVString base = "C:\\Game\\";
    if (safe)
        KV_FUZZ_CHECK(IsPathInsideFolder(base + name, base));
    IsPathInsideFolder(name, base);
    return 0;
}
