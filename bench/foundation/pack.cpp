// Reads every entry of a generated resource pack (2,000 entries, 50 MB, scrambled) and
// the same files loose through QNVOpenFile, and prints both throughputs and their ratio.
// Run: BUILD_DIR=<build> scripts/bench.sh pack
#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <chrono>
#include <cstdio>
#include <direct.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

const int kEntries = 2000;
const long long kTotalBytes = 50LL * 1024 * 1024;
const int kRounds = 3;
const char* const kFolder = "pack_bench";
const char* const kLooseBase = "pack_bench\\loose";
const char* const kPackPath = "pack_bench\\bench.pack";

// The same relative name serves as the pack entry and as the path under the loose folder, so
// ReadAll can ask for either in the same way. Index 1234 gives "dir14\entry1234.bin".
std::string EntryName(int aIndex)
{
    char name[64];
    snprintf(name, sizeof name, "dir%02d\\entry%04d.bin", aIndex % 20, aIndex);
    return name;
}

// Sizes vary between half and one and a half times the mean; the sum is exact.
std::vector<int> EntrySizes()
{
    std::vector<int> sizes(kEntries);
    // The mean is 26,214 bytes, so the loop draws sizes from 13,107 to 39,320.
    const long long mean = kTotalBytes / kEntries;
    long long total = 0;
    unsigned seed = 12345;
    for (int i = 0; i < kEntries; ++i)
    {
        // The fixed seed gives the same sizes on every run. The shift drops the low bits, which
        // repeat after short periods in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        sizes[i] = static_cast<int>(mean / 2 + (seed >> 8) % mean);
        total += sizes[i];
    }
    // The last entry absorbs the whole drift of the random sizes, so the range above does not bind
    // it. The exact sum matters because main divides kTotalBytes by the measured time.
    sizes[kEntries - 1] += static_cast<int>(kTotalBytes - total);
    return sizes;
}

bool Generate(const std::vector<int>& aSizes)
{
    // _mkdir creates one level at a time, so parents come first. Its result is ignored, which lets
    // folders left by an earlier run be reused; a folder that is really missing shows up when
    // OpenWrite fails.
    _mkdir(kFolder);
    _mkdir(kLooseBase);
    for (int d = 0; d < 20; ++d)
        _mkdir((std::string(kLooseBase) + "\\dir" + (d < 10 ? "0" : "") + std::to_string(d)).c_str());

    QNVPackWriter writer;
    std::vector<unsigned char> data;
    for (int i = 0; i < kEntries; ++i)
    {
        data.resize(static_cast<size_t>(aSizes[i]));
        // Only the low byte is kept: byte 10 of entry 2 is 312, stored as 56. Adding the index
        // makes neighbouring entries differ.
        for (size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<unsigned char>(k * 31 + i);
        const std::string name = EntryName(i);
        QNVXORFileStream loose;
        if (!loose.OpenWrite((std::string(kLooseBase) + "\\" + name).c_str()) ||
            !loose.Write(data.data(), static_cast<int>(data.size())))
            return false;
        if (!writer.AddData(name.c_str(), data.data(), static_cast<int>(data.size())))
            return false;
    }
    return writer.Write(kPackPath, true);
}

// Reads every entry once; returns seconds, or a negative value on a failed read.
double ReadAll(QNVPackFile* aPack, const char* aBase, std::vector<unsigned char>& aBuffer)
{
    // The clock covers opening each entry as well as reading it, so the result is the cost of a
    // whole load.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kEntries; ++i)
    {
        std::unique_ptr<QNVStream> stream(QNVOpenFile(EntryName(i).c_str(), aPack, aBase, true));
        if (!stream)
            return -1;
        const int size = stream->Size();
        // The buffer only grows and is shared by all rounds, so later passes reuse it without
        // allocating.
        if (static_cast<int>(aBuffer.size()) < size)
            aBuffer.resize(static_cast<size_t>(size));
        if (size > 0 && !stream->Read(aBuffer.data(), size))
            return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The generated data is 100 MB; it is made again on every run.
void RemoveGenerated()
{
    // _rmdir removes only empty folders, so the order runs from files to subfolders to their
    // parents.
    for (int i = 0; i < kEntries; ++i)
        remove((std::string(kLooseBase) + "\\" + EntryName(i)).c_str());
    for (int d = 0; d < 20; ++d)
        _rmdir((std::string(kLooseBase) + "\\dir" + (d < 10 ? "0" : "") + std::to_string(d)).c_str());
    _rmdir(kLooseBase);
    remove(kPackPath);
    _rmdir(kFolder);
}

} // namespace

int main()
{
    const std::vector<int> sizes = EntrySizes();
    printf("generating %d entries, %lld MB, in %s ...\n", kEntries, kTotalBytes >> 20, kFolder);
    if (!Generate(sizes))
    {
        fprintf(stderr, "bench_pack: cannot generate the data\n");
        return 1;
    }

    QNVPackFile pack(true);
    if (!pack.Open(kPackPath))
    {
        fprintf(stderr, "bench_pack: cannot open %s\n", kPackPath);
        return 1;
    }
    std::vector<unsigned char> buffer;
    // Starts above any real duration, so the first round always replaces it.
    double bestPack = 1e9;
    double bestLoose = 1e9;
    for (int round = 0; round < kRounds; ++round)
    {
        // Both sources are read within each round, so a slow spell of the machine tends to touch
        // both. Keeping the best round discards such spells and the extra cost of a first read.
        const double fromPack = ReadAll(&pack, "", buffer);
        const double loose = ReadAll(nullptr, kLooseBase, buffer);
        if (fromPack < 0 || loose < 0)
        {
            fprintf(stderr, "bench_pack: a read failed\n");
            return 1;
        }
        bestPack = fromPack < bestPack ? fromPack : bestPack;
        bestLoose = loose < bestLoose ? loose : bestLoose;
    }
    // Must come before RemoveGenerated, as Windows normally refuses to delete a file that is still
    // open.
    pack.Close();
    RemoveGenerated();
    const double megabytes = static_cast<double>(kTotalBytes) / (1024.0 * 1024.0);
    printf("pack:  %8.1f MB/s (%.3f s for %d entries, best of %d)\n", megabytes / bestPack, bestPack,
           kEntries, kRounds);
    printf("loose: %8.1f MB/s (%.3f s for %d files, best of %d)\n", megabytes / bestLoose, bestLoose,
           kEntries, kRounds);
    // Both sides read the same bytes, so the inverse ratio of times is the throughput ratio: 0.2 s
    // for the pack against 0.4 s loose prints 2.00.
    printf("pack/loose throughput ratio: %.2f\n", bestLoose / bestPack);
    return 0;
}
