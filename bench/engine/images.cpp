// Decodes a 2048 x 2048 DXT5 DDS file (read and decompressed to RGBA 32-bit) and a 2048 x 2048
// 32-bit Targa file 20 times each, builds the mipmap chain of the decoded image 20 times, and
// prints megapixels per second for each beside a plain copy of the same pixels (the baseline).
// The files are made in memory by our image forge.
// Run: BUILD_DIR=<build> scripts/bench.sh images
#include "libs/engine/core/image/NiDXTDecompressor.h"
#include "libs/engine/core/image/NiDdsFileReader.h"
#include "libs/engine/core/image/NiImageBytes.h"
#include "libs/engine/core/image/NiPixelConversion.h"
#include "libs/engine/core/image/NiTargaFileReader.h"
#include "tools/imageforge/ImageForge.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
const unsigned int kSide = 2048;
const int kRounds = 20;

template <class F>
double MegapixelsPerSecond(F kWork)
{
    const auto kStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        kWork();
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    return double(kSide) * kSide * kRounds / 1e6 / fSeconds;
}
} // namespace

int main()
{
    const ImageForge::Bytes kDds =
        ImageForge::Dds("DXT5", kSide, kSide, 1, ImageForge::DxtBlocks("DXT5", kSide, kSide));
    const ImageForge::Bytes kTga =
        ImageForge::TgaTrueColour(ImageForge::Pattern(kSide, kSide), 32, false, false);
    NiDdsFileReader kDdsReader;
    NiTargaFileReader kTgaReader;
    NiDXTDecompressor kDecompressor;
    NiImageBytes kBytes;
    NiPixelDataPtr spDecoded;
    bool bOk = true;

    const double fDds = MegapixelsPerSecond(
        [&]
        {
            kBytes.Assign(kDds.data(), kDds.size());
            NiPixelDataPtr spBlocks = kDdsReader.ReadBytes(kBytes, nullptr);
            bOk = bOk && spBlocks;
            if (spBlocks)
                spDecoded = kDecompressor.Decompress(*spBlocks);
        });
    const double fTga = MegapixelsPerSecond(
        [&]
        {
            kBytes.Assign(kTga.data(), kTga.size());
            spDecoded = kTgaReader.ReadBytes(kBytes, nullptr);
            bOk = bOk && spDecoded;
        });
    if (!bOk || !spDecoded)
    {
        fprintf(stderr, "images: a fixture did not decode\n");
        return 1;
    }
    const double fMipmaps = MegapixelsPerSecond(
        [&]
        {
            NiPixelDataPtr spChain = NiPixelConversion::GenerateMipmaps(*spDecoded, nullptr);
            bOk = bOk && spChain && spChain->GetNumMipmapLevels() == 12;
        });
    std::vector<unsigned char> kCopy(spDecoded->GetSizeInBytes(0));
    const double fCopy = MegapixelsPerSecond(
        [&]
        {
            memcpy(kCopy.data(), spDecoded->GetPixels(), kCopy.size());
            spDecoded->GetPixels()[0] ^= kCopy[1];
        });
    printf("images: %ux%u, %d rounds each\n", kSide, kSide, kRounds);
    printf("  DXT5 DDS decode:   %9.1f MP/s  (%.3f of copy)\n", fDds, fDds / fCopy);
    printf("  Targa 32 decode:   %9.1f MP/s  (%.3f of copy)\n", fTga, fTga / fCopy);
    printf("  mipmap chain:      %9.1f MP/s  (%.3f of copy)\n", fMipmaps, fMipmaps / fCopy);
    printf("  plain copy:        %9.1f MP/s\n", fCopy);
    return bOk ? 0 : 1;
}
