// Little-endian payload fields of the in-match sub-messages. The writer fills a fixed
// buffer of the payload's size; the reader is used only on a payload whose size the walk
// has already checked against what remains of its package.
#pragma once

#include "engine/core/math/NiPoint3.h"

#include <cstdint>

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

// The bits of a float as a 32-bit word and back, for words copied as stored.
uint32_t fb_float_bits(float value);
float fb_bits_float(uint32_t bits);
