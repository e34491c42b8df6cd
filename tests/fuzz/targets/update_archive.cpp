// Update archives as the launcher downloads them: opened from memory, every entry's
// information read and each entry unpacked into memory; then, for an archive of small
// entries, installed into a scratch folder under the temporary folder. The reader answers
// a code for every input, and an entry it accepts never claims more than the limit.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/launcher/install/TUnzip.h"
#include "libs/launcher/install/UpdateArchiveInstall.h"

#include <filesystem>

#include <vector>

namespace
{
// The script text the archive brings, kept as the script page keeps it.
class ScriptKeeper : public UpdateArchiveTarget
{
public:
    char* CreateScriptBuffer(int, int aSize) override
    {
        KV_FUZZ_CHECK(aSize >= 0 && aSize <= unzip_max_entry_size);
        mScript.assign(static_cast<size_t>(aSize) + 1, '\0');
        return mScript.data();
    }
    void SetScriptFile(int aKind, int) override { KV_FUZZ_CHECK(aKind == 1); }
    void InstallProgress(int aPosition, int aCount) override
    {
        KV_FUZZ_CHECK(aPosition >= -1 && aCount >= 0 && aPosition <= aCount);
    }

private:
    std::vector<char> mScript;
};

// The launcher's folder for an install: a fresh folder of this process under the
// temporary folder, emptied after each input.
struct InstallFolder
{
    std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("kv-fuzz-install-" + std::to_string(getpid()));
    ~InstallFolder() { Clear(); }
    void Clear() const
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    TUnzip* zip = UnzipOpenMemory(aData, static_cast<int>(aSize));
    KV_FUZZ_SEED_REACHED(zip != nullptr);
    if (zip == nullptr)
        return 0;
    bool small = true;
    TUnzipEntryInfo count;
    const bool listed = UnzipEntryInfo(zip, -1, count) == unzip_ok;
    KV_FUZZ_SEED_REACHED(listed && count.index > 0);
    if (listed)
    {
        // A few entries are enough to reach every path; small ones are unpacked.
        const int entries = count.index < 16 ? count.index : 16;
        small = count.index <= 16;
        for (int i = 0; i < entries; ++i)
        {
            TUnzipEntryInfo info;
            if (UnzipEntryInfo(zip, i, info) != unzip_ok)
                continue;
            KV_FUZZ_CHECK(info.uncompressed_size >= 0 && info.uncompressed_size <= unzip_max_entry_size);
            if (info.uncompressed_size > 65536)
            {
                small = false;
                continue;
            }
            std::vector<char> buffer(static_cast<size_t>(info.uncompressed_size) + 1);
            UnzipExtractToMemory(zip, i, buffer.data(), static_cast<int>(info.uncompressed_size));
        }
    }
    UnzipClose(zip);

    // Installed as the launcher installs it (every entry checked first, then written below
    // the launcher's folder), when what it claims is small enough to write for every input.
    static const InstallFolder sFolder;
    if (!small)
        return 0;
    zip = UnzipOpenMemory(aData, static_cast<int>(aSize));
    if (zip != nullptr)
    {
        std::filesystem::create_directories(sFolder.base);
        ScriptKeeper keeper;
        InstallUpdateArchive(zip, (sFolder.base.string() + "/").c_str(), 2, keeper);
        UnzipClose(zip);
        sFolder.Clear();
    }
    return 0;
}
