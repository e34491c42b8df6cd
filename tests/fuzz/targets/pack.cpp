// Resource packs: the directory reader, every entry read through QNVOpenFile, and the
// promise that a normalised entry name is found by every lookup.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/foundation/streams/QNVStream.h"

#include <memory>
#include <vector>

// Writes the input to a scratch file, opens it as a pack and takes each entry through name lookup
// and a full read. Input that does not open as a pack ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const FuzzScratchFile file("pack");
    if (!file.Write(aData, aSize))
        return 0;
    QNVPackFile pack(false);
    const bool opened = pack.Open(file.Path().c_str());
    KV_FUZZ_SEED_REACHED(opened && pack.EntryCount() > 0);
    if (!opened)
        return 0;
    std::vector<char> bytes;
    for (int i = 0; i < pack.EntryCount(); ++i)
    {
        const QNVString name = pack.EntryName(i);
        const QNVString normalised = QNVNormalizePath(name);
        KV_FUZZ_CHECK(QNVNormalizePath(normalised) == normalised);
        // The lookup promise covers only names already in normal form; changed or empty names and
        // those with a colon are passed over.
        if (normalised != name || normalised.IsEmpty() || normalised.Find(':') >= 0)
            continue;
        KV_FUZZ_CHECK(pack.Contains(name));
        KV_FUZZ_CHECK(pack.Contains("\\\\" + name));
        std::unique_ptr<QNVStream> stream(QNVOpenFile(name, &pack, "", false));
        KV_FUZZ_CHECK(stream != nullptr);
        const int size = stream->Size();
        KV_FUZZ_CHECK(size >= 0 && size <= static_cast<int>(aSize));
        // The extra byte gives the read past the end below a valid place to write, even for an
        // empty entry.
        bytes.resize(static_cast<size_t>(size) + 1);
        if (size > 0)
            KV_FUZZ_CHECK(stream->Read(bytes.data(), size));
        // The whole entry has been read, so one more byte must be refused.
        KV_FUZZ_CHECK(!stream->Read(bytes.data(), 1));
    }
    return 0;
}
