// imageforge <folder>: writes our fixture set of image files into the folder: every format and
// variant the engine's readers take, and damaged copies they must refuse.
#include "tools/imageforge/ImageForge.h"

#include <cstdio>
#include <string>

using namespace ImageForge;

namespace
{
// Builds 256 map entries with a different formula for each channel, so swapped channels show.
// Entry 40 is 40, 215, 24 (280 - 256) and 114.
Bytes GreyRamp()
{
    Bytes kMap;
    for (unsigned int i = 0; i < 256; ++i)
    {
        kMap.push_back(uint8_t(i));
        kMap.push_back(uint8_t(255 - i));
        kMap.push_back(uint8_t(i * 7));
        kMap.push_back(uint8_t(i ^ 0x5A));
    }
    return kMap;
}

// Adding the row number shifts the pattern from row to row. At width 13 and limit 16, pixel 13
// gives (481 + 1) % 16 = 2. Results stay below uiLimit, which must be 1 to 256.
Bytes Indices(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLimit)
{
    Bytes k;
    for (unsigned int i = 0; i < uiWidth * uiHeight; ++i)
        k.push_back(uint8_t((i * 37 + i / uiWidth) % uiLimit));
    return k;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--help")
    {
        printf("usage: imageforge <folder>\n"
               "Writes our image fixtures (Targa, BMP, SGI, DDS, and damaged copies named bad_*) into the "
               "folder.\n");
        return 0;
    }
    if (argc != 2)
    {
        fprintf(stderr, "usage: imageforge <folder>\n");
        return 2;
    }
    const std::string kFolder = std::string(argv[1]) + "/";
    // The odd width of 13 makes the 24-bit and palettised BMP rows need padding.
    const Picture kPicture = Pattern(13, 7);
    const Picture kStripes = Stripes(16, 8);
    const Bytes kMap = GreyRamp();
    const Bytes kIndices = Indices(13, 7, 256);
    const Bytes kSmall = Indices(13, 7, 16);
    bool bOk = true;
    // WriteFile stands left of the &&, so later files are still written after one has failed,
    // while bOk stays false.
    auto Write = [&](const char* pcName, const Bytes& kFile)
    { bOk = WriteFile(kFolder + pcName, kFile) && bOk; };

    Write("true32_bottom.tga", TgaTrueColour(kPicture, 32, false, false));
    Write("true32_top.tga", TgaTrueColour(kPicture, 32, true, false));
    Write("true24.tga", TgaTrueColour(kPicture, 24, false, false));
    Write("true16.tga", TgaTrueColour(kPicture, 16, false, false));
    Write("grey.tga", TgaGrey(kPicture, false, false));
    Write("mapped24.tga", TgaColourMapped(kIndices, 13, 7, kMap, 24, 0, false));
    Write("mapped32.tga", TgaColourMapped(kIndices, 13, 7, kMap, 32, 0, false));
    // This file and the next hold the same pixels, raw and packed, so their decoded results must
    // agree.
    Write("stripes_raw.tga", TgaTrueColour(kStripes, 32, false, false));
    Write("stripes_rle.tga", TgaTrueColour(kStripes, 32, false, true));
    Write("grey_rle.tga", TgaGrey(kStripes, true, true));
    // With limit 3 no two neighbours are equal, even across row ends, so all 128 pixels form one
    // raw packet.
    Write("mapped_rle.tga", TgaColourMapped(Indices(16, 8, 3), 16, 8, kMap, 24, 0, true));
    // 60 bytes are the 21 of header and id plus 39 of pixels, one row of seven.
    Write("bad_short.tga", Truncated(TgaTrueColour(kPicture, 24, false, false), 60));
    Write("bad_depth.tga", Patched(TgaTrueColour(kPicture, 24, false, false), 16, 4));
    // The first 64 bytes of the map are 16 entries, which covers every index in kSmall.
    Write("bad_map16.tga",
          TgaColourMapped(kSmall, 13, 7, Bytes(kMap.begin(), kMap.begin() + 64), 24, 0, false));
    // The cut falls inside a packet, one byte before the end of the fourth.
    Write("bad_rle_run.tga", Truncated(TgaTrueColour(kStripes, 32, false, true), 40));

    Write("rgb24.bmp", BmpTrueColour(kPicture, 24, false));
    Write("rgb24_topdown.bmp", BmpTrueColour(kPicture, 24, true));
    Write("rgba32.bmp", BmpTrueColour(kPicture, 32, false));
    Write("pal8.bmp", BmpPalettised(kIndices, 13, 7, 8, kMap, 0, 0));
    // The pixels start at 54 + 64 + 6 = 124.
    Write("pal4.bmp", BmpPalettised(kSmall, 13, 7, 4, Bytes(kMap.begin(), kMap.begin() + 64), 0, 6));
    // 257 colours are one more than 8-bit indices can name.
    Write("bad_colours.bmp", Patched32(BmpPalettised(kIndices, 13, 7, 8, kMap, 0, 0), 46, 257));
    Write("bad_bits.bmp", Patched16(BmpTrueColour(kPicture, 24, false), 28, 16));
    Write("bad_rle.bmp", Patched32(BmpPalettised(kIndices, 13, 7, 8, kMap, 0, 0), 30, 1));
    // Leaves 46 bytes of pixels: one 40-byte row and part of the next.
    Write("bad_short.bmp", Truncated(BmpTrueColour(kPicture, 24, false), 100));

    Write("grey.sgi", Sgi(kPicture, 1, 1, false));
    Write("grey_alpha.sgi", Sgi(kPicture, 2, 1, false));
    Write("rgb.rgb", Sgi(kPicture, 3, 1, false));
    Write("rgba.rgba", Sgi(kPicture, 4, 1, false));
    Write("rgba16.sgi", Sgi(kPicture, 4, 2, false));
    Write("rgba_rle.sgi", Sgi(kStripes, 4, 1, true));
    // Offset 512 is the first entry of the row offset table. The little-endian patch reads as
    // 0xFFFFFF00 in SGI's byte order, far past the end of the file.
    Write("bad_offset.sgi", Patched32(Sgi(kStripes, 4, 1, true), 512, 0x00FFFFFF));
    Write("bad_channels.sgi", Patched(Sgi(kPicture, 3, 1, false), 11, 5));
    // Keeps 88 bytes after the 512-byte header, of the 273 that three planes need.
    Write("bad_short.sgi", Truncated(Sgi(kPicture, 3, 1, false), 600));

    Write("dxt1.dds", Dds("DXT1", 16, 16, 5, DxtChain("DXT1", 16, 16, 5)));
    Write("dxt3.dds", Dds("DXT3", 8, 8, 1, DxtBlocks("DXT3", 8, 8)));
    Write("dxt5.dds", Dds("DXT5", 8, 4, 1, DxtBlocks("DXT5", 8, 4)));
    // DXT3 blocks have the size DXT2 would need, so the code alone sets this file apart.
    Write("bad_dxt2.dds", Dds("DXT2", 8, 8, 1, DxtBlocks("DXT3", 8, 8)));
    // 0x200 is the cube map flag in the second caps field.
    Write("bad_cube.dds", Dds("DXT1", 8, 8, 1, DxtBlocks("DXT1", 8, 8), 0x200));
    // Leaves 12 bytes after the 128-byte header, less than one 16-byte block.
    Write("bad_short.dds", Truncated(Dds("DXT5", 8, 8, 1, DxtBlocks("DXT5", 8, 8)), 140));
    if (!bOk)
    {
        fprintf(stderr, "imageforge: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
