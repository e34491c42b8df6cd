/*
 * Expands block-compressed images to 32-bit RGBA, level by level. Decompress walks the blocks of
 * each level in row order, has DecodeBlock fill a 16-pixel scratch array and copies the part that
 * lies inside the level. DecodeBlock sends the colour half to DecodeColour and, for the 16-byte
 * kinds, then replaces the alpha from the first 8 bytes. The nibble table is filled once in the
 * constructor and only read afterwards, so the decoding methods are const.
 */
#include "libs/engine/core/image/NiDXTDecompressor.h"

#include <cstring>

namespace
{
// Splits a 5-6-5 colour into bytes by shifting each part to the top; the low bits stay 0, so
// 0xF800 gives 248, 0, 0.
void ExpandColour(unsigned int uiColour, unsigned char* pucOut)
{
    pucOut[0] = static_cast<unsigned char>(((uiColour >> 11) & 0x1F) << 3);
    pucOut[1] = static_cast<unsigned char>(((uiColour >> 5) & 0x3F) << 2);
    pucOut[2] = static_cast<unsigned char>((uiColour & 0x1F) << 3);
}

// The colour part: fills red, green, blue and alpha of all 16 pixels.
void DecodeColour(const unsigned char* p, bool bFourAlways, unsigned char aucOut[64])
{
    const unsigned int c0 = p[0] | (p[1] << 8);
    const unsigned int c1 = p[2] | (p[3] << 8);
    unsigned char aucColours[4][4];
    ExpandColour(c0, aucColours[0]);
    ExpandColour(c1, aucColours[1]);
    aucColours[0][3] = aucColours[1][3] = 255;
    for (unsigned int c = 0; c < 3; ++c)
    {
        const unsigned int a = aucColours[0][c];
        const unsigned int b = aucColours[1][c];
        // The order of the two stored colours selects the mode. For channel values 240 and 0,
        // four-colour mode adds 160 and 80; the other mode puts 120 in both slots, and slot 3 gets
        // alpha 0 below.
        if (bFourAlways || c0 > c1)
        {
            aucColours[2][c] = static_cast<unsigned char>((2 * a + b) / 3);
            aucColours[3][c] = static_cast<unsigned char>((a + 2 * b) / 3);
        }
        else
        {
            aucColours[2][c] = aucColours[3][c] = static_cast<unsigned char>((a + b) / 2);
        }
    }
    aucColours[2][3] = 255;
    aucColours[3][3] = (bFourAlways || c0 > c1) ? 255 : 0;
    for (unsigned int i = 0; i < 16; ++i)
    {
        // Each row of four pixels is one byte, leftmost pixel in the lowest bits: pixel 6 uses
        // byte p[5] shifted right by 4.
        const unsigned int uiIndex = (p[4 + i / 4] >> (2 * (i % 4))) & 3;
        memcpy(aucOut + 4 * i, aucColours[uiIndex], 4);
    }
}

void DecodeDxt5Alpha(const unsigned char* p, unsigned char aucOut[64])
{
    const unsigned int a0 = p[0], a1 = p[1];
    unsigned int auiAlpha[8] = {a0, a1};
    // With a0 = 210 and a1 = 0 the six steps are 180, 150, 120, 90, 60 and 30. With a0 = 0 and a1
    // = 100 there are four, 20 to 80, which leaves room for a fixed 0 and 255.
    if (a0 > a1)
    {
        for (unsigned int i = 1; i <= 6; ++i)
            auiAlpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        for (unsigned int i = 1; i <= 4; ++i)
            auiAlpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        auiAlpha[6] = 0;
        auiAlpha[7] = 255;
    }
    // The 48 index bits are taken as two groups of 24, eight pixels each, so no 3-bit index
    // straddles a group.
    for (unsigned int g = 0; g < 2; ++g)
    {
        const unsigned char* q = p + 2 + 3 * g;
        const unsigned int uiBits = q[0] | (q[1] << 8) | (q[2] << 16);
        for (unsigned int i = 0; i < 8; ++i)
            aucOut[4 * (8 * g + i) + 3] = static_cast<unsigned char>(auiAlpha[(uiBits >> (3 * i)) & 7]);
    }
}
} // namespace

NiDXTDecompressor::NiDXTDecompressor()
{
    for (unsigned int i = 0; i < 256; ++i)
    {
        m_aaucNibbles[i][0] = static_cast<unsigned char>((i & 0xF) * 17);
        m_aaucNibbles[i][1] = static_cast<unsigned char>((i >> 4) * 17);
    }
}

void NiDXTDecompressor::DecodeBlock(NiPixelFormat::Format eKind, const unsigned char* pucBlock,
                                    unsigned char aucOut[64]) const
{
    if (eKind == NiPixelFormat::FORMAT_DXT1)
    {
        DecodeColour(pucBlock, false, aucOut);
        return;
    }
    // Colour must come first, because it writes 255 into every alpha byte that the code below
    // overwrites.
    DecodeColour(pucBlock + 8, true, aucOut);
    if (eKind == NiPixelFormat::FORMAT_DXT3)
    {
        for (unsigned int i = 0; i < 8; ++i)
        {
            aucOut[4 * (2 * i) + 3] = m_aaucNibbles[pucBlock[i]][0];
            aucOut[4 * (2 * i + 1) + 3] = m_aaucNibbles[pucBlock[i]][1];
        }
    }
    else
    {
        DecodeDxt5Alpha(pucBlock, aucOut);
    }
}

NiPixelData* NiDXTDecompressor::Decompress(const NiPixelData& kSource) const
{
    const NiPixelFormat::Format eKind = kSource.GetPixelFormat().GetFormat();
    if (!kSource.GetPixelFormat().IsCompressed())
        return nullptr;
    const unsigned int uiBlockBytes = eKind == NiPixelFormat::FORMAT_DXT1 ? 8 : 16;
    const unsigned int uiLevels = kSource.GetNumMipmapLevels();
    NiPixelData* pkOut =
        new NiPixelData(kSource.GetWidth(0), kSource.GetHeight(0), NiPixelFormat::RGBA32, uiLevels);
    unsigned char aucBlock[64];
    for (unsigned int l = 0; l < uiLevels; ++l)
    {
        const unsigned int w = kSource.GetWidth(l);
        const unsigned int h = kSource.GetHeight(l);
        const unsigned char* pucIn = kSource.GetPixels() + kSource.GetOffset(l);
        const unsigned char* pucEnd = pucIn + kSource.GetSizeInBytes(l);
        unsigned char* pucLevel = pkOut->GetPixels() + pkOut->GetOffset(l);
        for (unsigned int by = 0; by < h; by += 4)
        {
            for (unsigned int bx = 0; bx < w; bx += 4, pucIn += uiBlockBytes)
            {
                // A source that ends early stops the work; the caller still gets the object, with
                // the blocks decoded so far.
                if (pucIn + uiBlockBytes > pucEnd)
                    return pkOut;
                DecodeBlock(eKind, pucIn, aucBlock);
                // Blocks at the right and bottom edges write only the pixels inside the level.
                const unsigned int uiRows = h - by < 4 ? h - by : 4;
                // A level 6 pixels wide has two blocks per row, and the second one writes 2
                // columns.
                const unsigned int uiCols = w - bx < 4 ? w - bx : 4;
                for (unsigned int y = 0; y < uiRows; ++y)
                    memcpy(pucLevel + (static_cast<size_t>(by + y) * w + bx) * 4, aucBlock + 16 * y,
                           4 * uiCols);
            }
        }
    }
    return pkOut;
}
