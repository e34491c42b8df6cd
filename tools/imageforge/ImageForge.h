// ImageForge: writes our test and benchmark images in the file formats the engine's readers
// take (Targa, BMP, SGI, DDS), from pictures made in code, plus damaged copies. Everything
// answers the file's bytes; nothing here touches the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ImageForge
{
typedef std::vector<uint8_t> Bytes;

// A picture: width x height pixels of red, green, blue, alpha, top row first.
struct Picture
{
    unsigned int width = 0;
    unsigned int height = 0;
    Bytes rgba;

    const uint8_t* At(unsigned int x, unsigned int y) const { return &rgba[(y * width + x) * 4]; }
};

// A picture with a recognisable pattern: every pixel differs from its neighbours.
Picture Pattern(unsigned int width, unsigned int height, uint32_t seed = 1);
// Rows of few colours, so run-length packets (and runs across row ends) occur.
Picture Stripes(unsigned int width, unsigned int height);

// Targa true colour (depth 15, 16, 24 or 32), grey (8) and colour-mapped files. bTopFirst sets
// descriptor bit 5; bRunLength writes packets that run across row ends.
Bytes TgaTrueColour(const Picture& kPicture, unsigned int uiDepth, bool bTopFirst, bool bRunLength);
Bytes TgaGrey(const Picture& kPicture, bool bTopFirst, bool bRunLength);
// Indices (top row first) into a map of mapEntries (red, green, blue, alpha) written with
// uiEntryBits bits per entry and starting at uiFirst; the index bytes are index + uiFirst.
Bytes TgaColourMapped(const Bytes& kIndices, unsigned int uiWidth, unsigned int uiHeight,
                      const Bytes& kMapRgba, unsigned int uiEntryBits, unsigned int uiFirst, bool bRunLength);

// BMP 24- and 32-bit (bTopDown writes a negative height) and 4- and 8-bit files. uiColoursUsed
// is written as given (0 = all); uiExtraGap bytes are left between palette and pixels.
Bytes BmpTrueColour(const Picture& kPicture, unsigned int uiBits, bool bTopDown);
Bytes BmpPalettised(const Bytes& kIndices, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits,
                    const Bytes& kPaletteRgba, unsigned int uiColoursUsed, unsigned int uiExtraGap = 0);

// SGI files of 1 to 4 channels (red, green, blue, alpha in that order; one channel takes red,
// two take red and alpha), 1 or 2 bytes per channel (2: value * 257), verbatim or run-length.
Bytes Sgi(const Picture& kPicture, unsigned int uiChannels, unsigned int uiBytesPerChannel, bool bRunLength);

// DDS files: a four-character code ("DXT1", "DXT3", "DXT5" or any other), the size, the level
// count (1 writes no mipmap caps) and the blocks of every level. uiCaps2 lets a test mark a
// cube map.
Bytes Dds(const char* pcFourCC, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels,
          const Bytes& kBlocks, unsigned int uiCaps2 = 0);
// The blocks of one DXT level: a deterministic mix of block contents.
Bytes DxtBlocks(const char* pcFourCC, unsigned int uiWidth, unsigned int uiHeight, uint32_t seed = 7);
// The blocks of uiLevels levels, level i of max(size >> i, 1).
Bytes DxtChain(const char* pcFourCC, unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels);

// Damage: the first uiBytes only; one byte replaced; a 16/32-bit little-endian field replaced.
Bytes Truncated(const Bytes& kFile, size_t uiBytes);
Bytes Patched(Bytes kFile, size_t uiOffset, uint8_t ucValue);
Bytes Patched16(Bytes kFile, size_t uiOffset, uint16_t usValue);
Bytes Patched32(Bytes kFile, size_t uiOffset, uint32_t uiValue);

bool WriteFile(const std::string& kPath, const Bytes& kFile);
} // namespace ImageForge
