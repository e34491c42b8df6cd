// Shared pieces of the fuzz targets: the input as a memory stream or a scratch file, and a
// check that stops the run (so libFuzzer keeps the input) when a reader breaks a promise.
#pragma once

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Stops the run with the failed condition named; libFuzzer then keeps the input.
#define KV_FUZZ_CHECK(condition)                                                                             \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition);          \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// True in a seed replay: CTest's "fuzz seeds reach" test runs a target over the seeds made
// by our own writers with KV_FUZZ_SEEDS set.
inline bool FuzzSeedReplay()
{
    static const bool sReplay = std::getenv("KV_FUZZ_SEEDS") != nullptr;
    return sReplay;
}

// In a seed replay, stops the run when the reader did not take the seed: a target whose
// seeds stop at a gate in front of its reader (a file not found, a wrong header) fuzzes
// nothing behind it.
#define KV_FUZZ_SEED_REACHED(condition)                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        if (FuzzSeedReplay() && !(condition))                                                                \
        {                                                                                                    \
            std::fprintf(stderr, "%s:%d: seed did not reach the reader: %s\n", __FILE__, __LINE__,           \
                         #condition);                                                                        \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// The input in a memory stream, positioned at 0.
inline void FuzzFillStream(QNVMemoryStream& aStream, const uint8_t* aData, size_t aSize)
{
    if (aSize > 0)
        aStream.Write(aData, static_cast<int>(aSize));
    aStream.Seek(0);
}

// The input as text (a 0 byte ends it, as for every reader of text).
inline QNVString FuzzText(const uint8_t* aData, size_t aSize)
{
    return QNVString(std::string(reinterpret_cast<const char*>(aData), aSize).c_str());
}

// A scratch file of this process under the temporary folder, holding the input; removed
// when the process ends.
class FuzzScratchFile
{
public:
    explicit FuzzScratchFile(const char* aName)
        : mPath(
              (std::filesystem::temp_directory_path() / ("kv-fuzz-" + std::to_string(getpid()) + "-" + aName))
                  .string())
    {
    }
    ~FuzzScratchFile() { std::remove(mPath.c_str()); }

    bool Write(const uint8_t* aData, size_t aSize) const
    {
        FILE* file = std::fopen(mPath.c_str(), "wb");
        if (!file)
            return false;
        const bool written = aSize == 0 || std::fwrite(aData, aSize, 1, file) == 1;
        return std::fclose(file) == 0 && written;
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// A folder of this process under the temporary folder, made at once and removed with all it
// holds when the process ends.
class FuzzScratchFolder
{
public:
    explicit FuzzScratchFolder(const char* aName)
        : mPath(std::filesystem::temp_directory_path() /
                ("kv-fuzz-" + std::string(aName) + "-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(mPath);
    }
    ~FuzzScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};
