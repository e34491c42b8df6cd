// Little-endian payload fields of the in-match sub-messages. The writer fills a fixed
// buffer of the payload's size; the reader is used only on a payload whose size the walk
// has already checked against what remains of its package.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

#include <cstdint>
#include <initializer_list>

class fb_wire_writer
{
public:
    explicit fb_wire_writer(unsigned char* buffer)
        : m_buffer(buffer)
        , m_at(0)
    {
    }
    void put_byte(int value) { m_buffer[m_at++] = static_cast<unsigned char>(value); }
    void put_u16(int value);
    void put_u32(uint32_t value);
    void put_float(float value);
    void put_point(const NiPoint3& point);
    int size() const { return m_at; }

private:
    unsigned char* m_buffer;
    int m_at;
};

class fb_wire_reader
{
public:
    explicit fb_wire_reader(const unsigned char* payload)
        : m_payload(payload)
        , m_at(0)
    {
    }
    int byte() { return m_payload[m_at++]; }
    int u16();
    uint32_t u32();
    float read_float();
    NiPoint3 point();

private:
    const unsigned char* m_payload;
    int m_at;
};

// One payload value as a sender hands it over; the field letter it is written by decides its
// width on the wire.
class fb_wire_value
{
public:
    fb_wire_value(int value)
        : m_kind('i')
        , m_int(value)
    {
    }
    fb_wire_value(uint32_t value)
        : m_kind('u')
        , m_word(value)
    {
    }
    fb_wire_value(float value)
        : m_kind('f')
        , m_float(value)
    {
    }
    fb_wire_value(const NiPoint3& value)
        : m_kind('p')
        , m_point(value)
    {
    }
    // Whether the value can be written as a field of that letter.
    bool suits(char field) const;
    // Writes the value as a field of a letter it suits.
    void put(fb_wire_writer& out, char field) const;

private:
    char m_kind;
    int m_int = 0;
    uint32_t m_word = 0;
    float m_float = 0.0f;
    NiPoint3 m_point;
};

// The payload size of a field list: 'b' byte, 'w' 16-bit word, 'u' 32-bit word, 'f' float,
// 'p' point of three floats; -1 for another letter.
int fb_wire_fields_size(const char* fields);
// Writes the values by the field list into a buffer of the capacity: the payload size, or -1
// (nothing written) when the counts differ, a value does not suit its letter (an int for 'b'
// and 'w', an unsigned 32-bit word for 'u', a float for 'f', a point for 'p') or the payload
// would pass the capacity.
int fb_write_fields(unsigned char* buffer, int capacity, const char* fields,
                    std::initializer_list<fb_wire_value> values);

// The bits of a float as a 32-bit word and back, for words copied as stored.
uint32_t fb_float_bits(float value);
float fb_bits_float(uint32_t bits);
