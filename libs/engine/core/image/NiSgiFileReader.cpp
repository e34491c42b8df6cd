/*
 * Decodes big-endian images of 1 to 4 channels, stored as separate planes with the bottom row
 * first, into interleaved RGB24 or RGBA32 with the top row first. ReadSgiHeader checks the header
 * and leaves the position at byte 512, where either the planes or the row tables start. ReadBytes
 * then fills a scratch buffer, expands grey to colour and copies the result into the pixel data,
 * so a damaged row fails before the caller's object is touched.
 */
#include "libs/engine/core/image/NiSgiFileReader.h"

#include "libs/engine/core/image/NiImageBytes.h"

#include <algorithm>

namespace
{
struct SgiHeader
{
    unsigned int uiStorage, uiBytesPerChannel;
    unsigned int uiWidth, uiHeight, uiChannels;
    NiPixelFormat kFormat;
};

bool ReadSgiHeader(NiImageBytes& kBytes, SgiHeader& h)
{
    if (kBytes.U16BigEndian() != 474)
        return false;
    h.uiStorage = kBytes.U8();
    h.uiBytesPerChannel = kBytes.U8();
    kBytes.U16BigEndian();
    h.uiWidth = kBytes.U16BigEndian();
    h.uiHeight = kBytes.U16BigEndian();
    h.uiChannels = kBytes.U16BigEndian();
    if (!kBytes.Seek(512))
        return false;
    if (h.uiStorage > 1 || h.uiBytesPerChannel == 0 || h.uiBytesPerChannel > 2)
        return false;
    if (h.uiChannels == 0 || h.uiChannels > 4 || !NiImageFileReader::SizeIsSane(h.uiWidth, h.uiHeight))
        return false;
    // Run-length rows of 2-byte values are not read.
    if (h.uiStorage == 1 && h.uiBytesPerChannel != 1)
        return false;
    // Channel counts 2 and 4 carry alpha; 1 and 3 do not.
    h.kFormat = (h.uiChannels == 2 || h.uiChannels == 4) ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    return true;
}

// Decodes one run-length row of channel k into every uiStride-th byte of pucOut; false when a
// packet runs past the row's bytes or past the width.
bool DecodeRow(const unsigned char* p, size_t uiLength, unsigned char* pucOut, unsigned int uiWidth,
               unsigned int uiStride)
{
    const unsigned char* pEnd = p + uiLength;
    unsigned int x = 0;
    while (x < uiWidth)
    {
        if (p >= pEnd)
            return false;
        const unsigned char ucPacket = *p++;
        const unsigned int uiCount = ucPacket & 0x7F;
        // A zero count ends the row early; the rest keeps the zeros kOut was created with.
        if (uiCount == 0)
            return true;
        if (uiCount > uiWidth - x)
            return false;
        // With the high bit set the count is followed by that many literal bytes, else by one byte
        // to repeat: 0x83 copies the next 3 bytes, 0x03 writes the next one 3 times.
        if (ucPacket & 0x80)
        {
            if (static_cast<size_t>(pEnd - p) < uiCount)
                return false;
            for (unsigned int i = 0; i < uiCount; ++i)
                pucOut[(x + i) * uiStride] = p[i];
            p += uiCount;
        }
        else
        {
            if (p >= pEnd)
                return false;
            const unsigned char ucValue = *p++;
            for (unsigned int i = 0; i < uiCount; ++i)
                pucOut[(x + i) * uiStride] = ucValue;
        }
        x += uiCount;
    }
    return true;
}
} // namespace

bool NiSgiFileReader::CanRead(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".sgi") || ExtensionIs(pcExtension, ".rgb") ||
           ExtensionIs(pcExtension, ".rgba") || ExtensionIs(pcExtension, ".int") ||
           ExtensionIs(pcExtension, ".inta");
}

bool NiSgiFileReader::ReadHeaderBytes(NiImageBytes& kBytes, unsigned int& uiWidth, unsigned int& uiHeight,
                                      NiPixelFormat& kFormat, bool& bMipmap)
{
    SgiHeader h;
    if (!ReadSgiHeader(kBytes, h))
        return false;
    uiWidth = h.uiWidth;
    uiHeight = h.uiHeight;
    kFormat = h.kFormat;
    bMipmap = false;
    return true;
}

NiPixelData* NiSgiFileReader::ReadBytes(NiImageBytes& kBytes, NiPixelData* pkReuse)
{
    SgiHeader h;
    if (!ReadSgiHeader(kBytes, h))
        return nullptr;
    const unsigned int uiOut = h.kFormat.GetBitsPerPixel() / 8;
    const size_t uiRowOut = static_cast<size_t>(h.uiWidth) * uiOut;
    const size_t uiPlane = static_cast<size_t>(h.uiWidth) * h.uiHeight * h.uiBytesPerChannel;
    // A run-length row has two 4-byte table entries, its start and its length, hence the division
    // by 8 below. Dividing what remains, not multiplying the need, keeps the test free of
    // overflow.
    const size_t uiRows = static_cast<size_t>(h.uiHeight) * h.uiChannels;
    // Verbatim: every plane; run-length: both tables.
    if (h.uiStorage == 0 ? kBytes.Remaining() / h.uiChannels < uiPlane : kBytes.Remaining() / 8 < uiRows)
        return nullptr;
    std::vector<unsigned char> kOut(uiRowOut * h.uiHeight);

    // Output row r holds file row height - 1 - r (file rows run bottom to top).
    if (h.uiStorage == 0)
    {
        const unsigned char* p = kBytes.Current();
        for (unsigned int k = 0; k < h.uiChannels; ++k)
        {
            for (unsigned int y = 0; y < h.uiHeight; ++y)
            {
                unsigned char* pucOut = kOut.data() + (h.uiHeight - 1 - y) * uiRowOut + k;
                // Of a 2-byte value only the first, high byte is kept: 0x1234 gives 0x12.
                for (unsigned int x = 0; x < h.uiWidth; ++x, p += h.uiBytesPerChannel)
                    pucOut[x * uiOut] = p[0];
            }
        }
    }
    else
    {
        // Row data may not begin inside the tables: 64 rows of 3 channels make 192 entries, so
        // data starts at 512 + 1536 = 2048 at the earliest.
        const size_t uiDataStart = 512 + 8 * uiRows;
        const unsigned char* pucStarts = kBytes.Current();
        const unsigned char* pucLengths = pucStarts + 4 * uiRows;
        const size_t uiFileSize = kBytes.Size();
        for (size_t r = 0; r < uiRows; ++r)
        {
            const unsigned char* s = pucStarts + 4 * r;
            const unsigned char* l = pucLengths + 4 * r;
            // Starts count from the beginning of the file. The start is tested before the length
            // so that the subtraction in the length test cannot wrap.
            const size_t uiStart = (static_cast<size_t>(s[0]) << 24) | (s[1] << 16) | (s[2] << 8) | s[3];
            const size_t uiLength = (static_cast<size_t>(l[0]) << 24) | (l[1] << 16) | (l[2] << 8) | l[3];
            if (uiStart < uiDataStart || uiStart > uiFileSize || uiLength > uiFileSize - uiStart)
                return nullptr;
            // The tables list all rows of one channel before the next: with 64 rows, r = 70 is row
            // 6 of channel 1.
            const unsigned int y = static_cast<unsigned int>(r % h.uiHeight);
            const unsigned int k = static_cast<unsigned int>(r / h.uiHeight);
            unsigned char* pucOut = kOut.data() + (h.uiHeight - 1 - y) * uiRowOut + k;
            if (!DecodeRow(kBytes.Data() + uiStart, uiLength, pucOut, h.uiWidth, uiOut))
                return nullptr;
        }
    }

    const size_t uiPixels = static_cast<size_t>(h.uiWidth) * h.uiHeight;
    unsigned char* p = kOut.data();
    for (size_t i = 0; i < uiPixels; ++i, p += uiOut)
    {
        if (h.uiChannels == 1)
        {
            p[1] = p[2] = p[0];
        }
        else if (h.uiChannels == 2)
        {
            // Alpha was decoded into byte 1 and has to move before grey overwrites it: 90, 40, 0,
            // 0 becomes 90, 90, 90, 40.
            p[3] = p[1];
            p[1] = p[2] = p[0];
        }
    }

    // Level counts are not compared, and only level 0 is written even when the reused object has
    // more.
    NiPixelData* pkPixels = TakeOrCreate(pkReuse, h.uiWidth, h.uiHeight, h.kFormat, 1, false);
    std::copy(kOut.begin(), kOut.end(), pkPixels->GetPixels());
    return pkPixels;
}
