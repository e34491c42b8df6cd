// Saved account files (".sac"): read from bytes, and a file that reads is written again and
// must read back.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/gamedata/club/c_account_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    c_account_data account;
    const bool read = account.read_sac_buffer(aData, static_cast<int>(aSize));
    KV_FUZZ_SEED_REACHED(read);
    if (!read)
        return 0;
    QNVMemoryStream written;
    KV_FUZZ_CHECK(account.write_sac(&written));
    written.Seek(0);
    c_account_data again;
    KV_FUZZ_CHECK(again.read_sac(&written));
    return 0;
}
