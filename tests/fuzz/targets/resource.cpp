// Enciphered resources: the marker test and the decipherer, and a byte patch taken from
// the input applied to the plain text.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/crypto/QNVResourcePatcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    QNVMemoryStream source;
    FuzzFillStream(source, aData, aSize);
    QNVResourcePatcher patcher;
    patcher.SetKey(kQNVBlowfishKey);
    const bool encrypted = patcher.IsEncrypted(&source);
    KV_FUZZ_SEED_REACHED(encrypted);
    if (!encrypted)
        return 0;
    QNVMemoryStream plain;
    const bool decrypted = patcher.Decrypt(&source, &plain);
    KV_FUZZ_SEED_REACHED(decrypted && plain.Size() > 0);
    if (!decrypted)
        return 0;
    KV_FUZZ_CHECK(plain.Size() >= 0 && plain.Size() <= static_cast<int>(aSize));
    if (aSize >= 16)
    {
        const int offset = static_cast<int>(aData[14]) - 8;
        if (patcher.AddPatch("fuzz.cml", aData, static_cast<int>(aData[15]) % 16, offset))
            patcher.ApplyPatches("fuzz.cml", &plain);
    }
    return 0;
}
