#include "libs/bass/KvBassWave.h"

#include <cstring>

namespace
{
std::uint32_t Read32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint32_t Read16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

const std::uint32_t kPcmTag = 1;
const std::uint32_t kMinRate = 1000;
const std::uint32_t kMaxRate = 192000;
}

bool KvBassReadWave(const unsigned char* bytes, std::size_t size, KvBassWaveData& wave)
{
    wave = KvBassWaveData();
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF size may claim less than the buffer holds, never more. Compared with what
    // follows its header, never summed: in a 32-bit build a size near 4 GiB plus 8 wraps.
    std::size_t end = size;
    std::uint32_t riff = Read32(bytes + 4);
    if (riff >= 4 && riff < size - 8)
        end = std::size_t(riff) + 8;

    bool haveFormat = false;
    std::size_t at = 12;
    while (end - at >= 8)
    {
        const unsigned char* chunk = bytes + at;
        std::uint32_t chunkSize = Read32(chunk + 4);
        std::size_t body = at + 8;
        if (chunkSize > end - body)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16)
                return false;
            const unsigned char* f = bytes + body;
            KvBassPcmFormat format;
            format.channels = Read16(f + 2);
            format.rate = Read32(f + 4);
            format.bits = Read16(f + 14);
            if (Read16(f) != kPcmTag || (format.channels != 1 && format.channels != 2) ||
                (format.bits != 8 && format.bits != 16) || format.rate < kMinRate || format.rate > kMaxRate ||
                Read16(f + 12) != format.frame_bytes())
                return false;
            wave.format = format;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return false;
            wave.data = bytes + body;
            wave.length = chunkSize - chunkSize % wave.format.frame_bytes();
            return true;
        }
        // Chunks are padded to an even size (chunkSize fits what remains, so its pad is
        // checked against the rest instead of summed).
        if ((chunkSize & 1) != 0 && chunkSize == end - body)
            return false;
        at = body + chunkSize + (chunkSize & 1);
    }
    return false;
}
