/*
 * Packs and unpacks numbers low byte first, whatever the machine's own byte order. Larger fields
 * are built from smaller ones down to single bytes, so writer and reader advance in step if fields
 * are taken in the order written.
 */
#include "Sources/Client/Engines/Football/protocol/fb_wire.h"

#include <cstring>

uint32_t fb_float_bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float fb_bits_float(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void fb_wire_writer::put_u16(int value)
{
    // 0x1234 goes out as 0x34, 0x12.
    put_byte(value & 0xff);
    put_byte((value >> 8) & 0xff);
}

void fb_wire_writer::put_u32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        put_byte(static_cast<int>((value >> shift) & 0xffu));
}

void fb_wire_writer::put_float(float value)
{
    put_u32(fb_float_bits(value));
}

void fb_wire_writer::put_point(const NiPoint3& point)
{
    put_float(point.x);
    put_float(point.y);
    put_float(point.z);
}

int fb_wire_reader::u16()
{
    // Read in its own statement, as the operands of | have no fixed order of evaluation.
    const int low = byte();
    return low | (byte() << 8);
}

uint32_t fb_wire_reader::u32()
{
    uint32_t value = 0;
    // The cast comes before the shift, so a high top byte cannot overflow a signed int.
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(byte()) << shift;
    return value;
}

float fb_wire_reader::read_float()
{
    return fb_bits_float(u32());
}

NiPoint3 fb_wire_reader::point()
{
    // Separate statements fix the order; constructor arguments could be read in any order.
    const float x = read_float();
    const float y = read_float();
    const float z = read_float();
    return NiPoint3(x, y, z);
}
