/*
 * Converts text to numbers and back. ToInt and ToFloat trim first and give the caller's default
 * when a character does not fit, rather than a partial value; ToFloat leans on ToInt for the part
 * before the dot. The settings reader is stricter: it checks the range, also takes hexadecimal and
 * answers false without touching its target. Decimal output is printed into a small stack buffer,
 * and the padded forms then lengthen that text.
 */
#include "libs/foundation/text/QNVString.h"

#include <climits>
#include <cstdio>

// Conversions between text and numbers.

int QNVString::ToInt(int aDefault) const
{
    QNVString text = Trim();
    int length = text.Length();
    if (length == 0)
        return aDefault;
    const char* chars = text.c_str();
    bool negative = false;
    unsigned int value = 0; // wraps in 32 bits, as the format has no overflow check
    for (int i = 0; i < length; ++i)
    {
        char c = chars[i];
        // A minus sign counts only as the first character after trimming; "5-3" and "+5" both give
        // the default.
        if (i == 0 && c == '-')
            negative = true;
        else if (c >= '0' && c <= '9')
            value = value * 10u + static_cast<unsigned int>(c - '0');
        else
            return aDefault;
    }
    // Negating while still unsigned keeps the lowest value in reach: for "-2147483648" the digits
    // give 2147483648, which a positive int cannot hold.
    return static_cast<int>(negative ? 0u - value : value);
}

float QNVString::ToFloat(float aDefault) const
{
    // Handed to ToInt as its default; a result equal to it is taken as a failed read.
    const int sentinel = 2147483647;
    int dot = Find('.');
    if (dot < 0)
    {
        int value = ToInt(sentinel);
        return value == sentinel ? aDefault : static_cast<float>(value);
    }
    // The part before the dot must be readable on its own, so ".5" gives the default while "0.5"
    // is read.
    int whole = SubString(0, dot).ToInt(sentinel);
    if (whole == sentinel)
        return aDefault;
    QNVString fraction = SubString(dot + 1, mData->StringLength).Trim();
    unsigned long long digits = 0;
    long double divisor = 1.0L;
    // Collects the fraction as an integer and a power of ten: "25" gives digits 25 and divisor
    // 100, hence 0.25. An empty fraction leaves 0 / 1, so "5." reads as 5.
    for (int i = 0; i < fraction.Length(); ++i)
    {
        char c = fraction.c_str()[i];
        if (c < '0' || c > '9')
            return aDefault;
        // Eighteen digits still fit the 64-bit integer. The loop runs on past them so that a bad
        // character further along is still refused.
        if (i < 18)
        { // further digits are below any float's precision
            digits = digits * 10 + static_cast<unsigned>(c - '0');
            divisor *= 10.0L;
        }
    }
    long double part = static_cast<long double>(digits) / divisor;
    // The sign comes from the text because whole is 0 for "-0.5" and has lost it; the fraction is
    // then subtracted, giving -0.5.
    bool negative = Trim().c_str()[0] == '-';
    long double result = negative ? whole - part : whole + part;
    return static_cast<float>(result);
}

unsigned char QNVString::HexToByte() const
{
    return QNVHexPairToByte(c_str());
}

// ---- static creators ----

QNVString QNVString::FromInt(int aValue)
{
    // Room enough for the longest 32-bit value, "-2147483648", with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", aValue);
    return QNVString(buffer);
}

QNVString QNVString::FromUInt(unsigned int aValue)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", aValue);
    return QNVString(buffer);
}

// Pads in front up to aWidth and never cuts: 42 at width 5 with '0' gives "00042", and 123456
// stays whole.
QNVString QNVString::FromUIntPadLeft(unsigned int aValue, int aWidth, char aPad)
{
    QNVString text = FromUInt(aValue);
    if (text.Length() < aWidth)
    {
        QNVString pad;
        // SetLength fills with spaces, so each position is then overwritten with the wanted
        // character.
        pad.SetLength(aWidth - text.Length());
        for (int i = 0; i < pad.Length(); ++i)
            pad.SetAt(i, aPad);
        text.Insert(pad, 0);
    }
    return text;
}

QNVString QNVString::FromUIntPadRight(unsigned int aValue, int aWidth, char aPad)
{
    QNVString text = FromUInt(aValue);
    while (text.Length() < aWidth)
        text.Append(&aPad, 1);
    return text;
}

QNVString QNVString::FromIntPadded(int aValue, int aWidth)
{
    QNVString text = FromInt(aValue);
    if (text.Length() < aWidth)
    {
        QNVString zeros;
        zeros.SetLength(aWidth - text.Length());
        for (int i = 0; i < zeros.Length(); ++i)
            zeros.SetAt(i, '0');
        text.Insert(zeros, 0);
    }
    return text;
}

QNVString QNVString::FromUIntPadded(unsigned int aValue, int aWidth)
{
    return FromUIntPadLeft(aValue, aWidth, '0');
}

QNVString QNVString::FromByteHex(unsigned int aValue)
{
    static const char digits[] = "0123456789ABCDEF";
    // Only the low eight bits are used, so 0x1AB gives "AB". The array has no terminator, which is
    // why the length is passed along.
    char text[2] = {digits[(aValue >> 4) & 0xF], digits[aValue & 0xF]};
    return QNVString(text, 2);
}

// ---- free functions ----

namespace
{
int HexDigit(char aChar)
{
    if (aChar >= '0' && aChar <= '9')
        return aChar - '0';
    if (aChar >= 'A' && aChar <= 'F')
        return aChar - 'A' + 10;
    if (aChar >= 'a' && aChar <= 'f')
        return aChar - 'a' + 10;
    // Any other character counts as 0, the terminator included, so the one-character text "A"
    // becomes 0xA0.
    return 0;
}
} // namespace

unsigned char QNVHexPairToByte(const char* aText)
{
    if (!aText || !aText[0])
        return 0;
    return static_cast<unsigned char>(HexDigit(aText[0]) * 16 + HexDigit(aText[1]));
}

int QNVStringToInt(QNVString aText, int aDefault)
{
    return aText.ToInt(aDefault);
}

bool QNVParseSettingInteger(const QNVString& aText, int& aValue)
{
    const QNVString text = aText.Trim();
    const char* c = text.c_str();
    const bool negative = *c == '-';
    if (negative)
        ++c;
    int base = 10;
    if (*c == '$')
    {
        base = 16;
        ++c;
    }
    else if (c[0] == '0' && (c[1] == 'x' || c[1] == 'X'))
    {
        base = 16;
        c += 2;
    }
    // A sign or prefix needs at least one digit after it; "-", "$" and "0x" are refused.
    if (!*c)
        return false;
    // A negative decimal may reach one further than a positive one, as -2147483648 exists and
    // +2147483648 does not.
    const unsigned long long limit =
        base == 16 ? 0xFFFFFFFFull : static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0);
    unsigned long long value = 0;
    for (; *c; ++c)
    {
        int digit;
        if (*c >= '0' && *c <= '9')
            digit = *c - '0';
        else if (base == 16 && *c >= 'a' && *c <= 'f')
            digit = *c - 'a' + 10;
        else if (base == 16 && *c >= 'A' && *c <= 'F')
            digit = *c - 'A' + 10;
        else
            return false;
        value = value * base + static_cast<unsigned long long>(digit);
        // Checking after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot overflow however long the text is.
        if (value > limit)
            return false;
    }
    const unsigned int bits = static_cast<unsigned int>(value);
    // Works on the bit pattern: "$FFFFFFFF" becomes -1, and "-$10" becomes -16.
    aValue = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}

float QNVStringToFloat(QNVString aText, float aDefault)
{
    return aText.ToFloat(aDefault);
}
