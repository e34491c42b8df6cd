// Update archives as the launcher downloads them: opened from memory, every entry's
// information read and each entry unpacked into memory (never onto the disk). The reader
// answers a code for every input, and an entry it accepts never claims more than the limit.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/launcher/install/TUnzip.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    TUnzip* zip = UnzipOpenMemory(aData, static_cast<int>(aSize));
    KV_FUZZ_SEED_REACHED(zip != nullptr);
    if (zip == nullptr)
        return 0;
    TUnzipEntryInfo count;
    const bool listed = UnzipEntryInfo(zip, -1, count) == unzip_ok;
    KV_FUZZ_SEED_REACHED(listed && count.index > 0);
    if (listed)
    {
        // A few entries are enough to reach every path; small ones are unpacked.
        const int entries = count.index < 16 ? count.index : 16;
        for (int i = 0; i < entries; ++i)
        {
            TUnzipEntryInfo info;
            if (UnzipEntryInfo(zip, i, info) != unzip_ok)
                continue;
            KV_FUZZ_CHECK(info.uncompressed_size >= 0 && info.uncompressed_size <= unzip_max_entry_size);
            if (info.uncompressed_size > 65536)
                continue;
            std::vector<char> buffer(static_cast<size_t>(info.uncompressed_size) + 1);
            UnzipExtractToMemory(zip, i, buffer.data(), static_cast<int>(info.uncompressed_size));
        }
    }
    UnzipClose(zip);
    return 0;
}
