#include "libs/client/menus/ctrl_color.h"

namespace
{
// The text padded with 'F' up to the digits wanted, read as bytes of two digits.
void read_hex_bytes(const QNVString& text, int digits, float* out)
{
    QNVString padded = text;
    while (padded.Length() < digits)
        padded += "F";
    const char* chars = padded.c_str();
    for (int i = 0; i < digits / 2; ++i)
        out[i] = static_cast<float>(QNVHexPairToByte(chars + 2 * i)) * 0.003921569f;
}
} // namespace

NiColorA parse_rgba_color(const QNVString& text)
{
    float values[4];
    read_hex_bytes(text, 8, values);
    return NiColorA(values[0], values[1], values[2], values[3]);
}

NiColor parse_rgb_color(const QNVString& text)
{
    float values[3];
    read_hex_bytes(text, 6, values);
    return NiColor(values[0], values[1], values[2]);
}
