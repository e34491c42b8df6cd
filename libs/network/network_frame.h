#pragma once

// Wire frame of the message protocol, all integers little-endian:
//   0  4  magic "_QNV"
//   4  4  int32, always 0
//   8  4  int32 message type
//  12  4  int32 body length
//  16  .. body
// Frames follow each other without alignment. The functions are inline so that the
// scripted test peers speak exactly this framing without linking the network library.

const int network_frame_header_size = 16;
// Largest body a sender writes.
const int network_frame_max_body = 32767;
// Bytes of the connection's receive buffer; a frame must fit in it whole.
const int network_receive_buffer_size = 49152;
// Largest body a receiver accepts: the whole frame must fit in the receive buffer.
const int network_frame_max_received_body = network_receive_buffer_size - network_frame_header_size;

// Reads a little-endian 32-bit int from 4 bytes.
inline int network_read_int32(const char* aData)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(aData);
    unsigned int v = static_cast<unsigned int>(b[0]) | (static_cast<unsigned int>(b[1]) << 8) |
                     (static_cast<unsigned int>(b[2]) << 16) | (static_cast<unsigned int>(b[3]) << 24);
    return static_cast<int>(v);
}

// Writes a 32-bit int as 4 little-endian bytes.
inline void network_write_int32(char* aOut, int aValue)
{
    unsigned int v = static_cast<unsigned int>(aValue);
    aOut[0] = static_cast<char>(v & 0xFF);
    aOut[1] = static_cast<char>((v >> 8) & 0xFF);
    aOut[2] = static_cast<char>((v >> 16) & 0xFF);
    aOut[3] = static_cast<char>((v >> 24) & 0xFF);
}

// Writes the 16-byte header of a frame of this type and body length.
inline void network_frame_write_header(char* aOut, int aType, int aLength)
{
    aOut[0] = '_';
    aOut[1] = 'Q';
    aOut[2] = 'N';
    aOut[3] = 'V';
    network_write_int32(aOut + 4, 0);
    network_write_int32(aOut + 8, aType);
    network_write_int32(aOut + 12, aLength);
}

// What network_frame_peek finds at the start of some received bytes.
enum network_frame_state
{
    network_frame_incomplete = 0, // header or body not all there yet
    network_frame_complete = 1,   // one whole frame: type and length are set
    network_frame_bad_length = 2  // the length field is negative or can never fit the buffer
};

// Looks at the frame starting at aData (aAvailable bytes there). The magic and the second
// field are not checked. Never reads past aData + aAvailable.
inline network_frame_state network_frame_peek(const char* aData, int aAvailable, int* aType, int* aLength)
{
    if (aData == nullptr || aAvailable < network_frame_header_size)
        return network_frame_incomplete;
    int body = network_read_int32(aData + 12);
    // A negative length would make the cutter walk backwards; one that cannot fit the
    // receive buffer would stall the connection until it ends.
    if (body < 0 || body > network_frame_max_received_body)
        return network_frame_bad_length;
    if (aAvailable - network_frame_header_size < body)
        return network_frame_incomplete;
    if (aType)
        *aType = network_read_int32(aData + 8);
    if (aLength)
        *aLength = body;
    return network_frame_complete;
}
