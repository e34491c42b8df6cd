/*
 * Turns typed values into little-endian payload bytes and back. fb_write_fields sizes the field
 * list, checks the values against it and only then lets each one write itself through
 * fb_wire_writer; fb_wire_reader undoes the same layout. Wider fields are built from single bytes,
 * so the machine's own byte order does not matter. Neither writer nor reader checks a bound: the
 * buffer must be known to be large enough before the first call.
 */
#include "libs/match_engine/protocol/fb_wire.h"

#include <cstring>

namespace
{
int field_size(char field)
{
    switch (field)
    {
        case 'b': return 1;
        case 'w': return 2;
        case 'u':
        case 'f': return 4;
        case 'p': return 12;
        default: return -1;
    }
}
} // namespace

uint32_t fb_float_bits(float value)
{
    // The copy keeps the bit pattern, where a cast would convert the number: 1.0f gives
    // 0x3f800000, not 1.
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
    // Only the low 16 bits travel, and u16() returns them unsigned: -1 goes out as ff ff and comes
    // back as 65535.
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
    // Read in a statement of its own: the operands of | have no fixed order of evaluation, and
    // both calls move m_at.
    const int low = byte();
    return low | (byte() << 8);
}

uint32_t fb_wire_reader::u32()
{
    uint32_t value = 0;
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
    // Named one by one for the same reason: constructor arguments may be evaluated in any order.
    const float x = read_float();
    const float y = read_float();
    const float z = read_float();
    return NiPoint3(x, y, z);
}

bool fb_wire_value::suits(char field) const
{
    switch (field)
    {
        case 'b':
        case 'w': return m_kind == 'i';
        case 'u':
        case 'f':
        case 'p': return m_kind == field;
        default: return false;
    }
}

void fb_wire_value::put(fb_wire_writer& out, char field) const
{
    switch (field)
    {
        case 'b': out.put_byte(m_int); break;
        case 'w': out.put_u16(m_int); break;
        case 'u': out.put_u32(m_word); break;
        case 'f': out.put_float(m_float); break;
        case 'p': out.put_point(m_point); break;
        default: break;
    }
}

int fb_wire_fields_size(const char* fields)
{
    int size = 0;
    for (const char* field = fields; *field; ++field)
    {
        const int width = field_size(*field);
        if (width < 0)
            return -1;
        size += width;
    }
    return size;
}

int fb_write_fields(unsigned char* buffer, int capacity, const char* fields,
                    std::initializer_list<fb_wire_value> values)
{
    const int size = fb_wire_fields_size(fields);
    // "bwf" takes 1 + 2 + 4 = 7 bytes and needs exactly three values; equal counts keep `field`
    // inside the text in both loops below.
    if (size < 0 || size > capacity || std::strlen(fields) != values.size())
        return -1;
    const char* field = fields;
    for (const fb_wire_value& value : values)
        if (!value.suits(*field++))
            return -1;
    fb_wire_writer out(buffer);
    field = fields;
    for (const fb_wire_value& value : values)
        value.put(out, *field++);
    return out.size();
}
