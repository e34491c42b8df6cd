/*
 * Turns names and values into freshly allocated text lines. Each typed builder picks a format,
 * replaces a null name with an empty one and hands over to DescribeLine, which packs its arguments
 * for FormatLine. FormatLine alone measures and allocates, so the typed builders need no buffer or
 * length limit of their own. No state is kept between calls, and the caller must release each line
 * with delete[].
 */
#include "libs/engine/core/object/NiViewerStrings.h"

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/math/NiPoint3.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Formats twice: the first pass writes nothing and only returns the length, the second fills a
// buffer of exactly that size plus the terminator. For "%s = %d" with "a" and 5 the length is 5,
// so 6 chars are allocated.
char* FormatLine(const char* pcFormat, va_list args)
{
    // vsnprintf uses up the va_list it is given, so the measuring pass works on a copy and args
    // stays fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    int iLength = vsnprintf(nullptr, 0, pcFormat, copy);
    va_end(copy);
    // A formatting error gives a negative length; taking it as 0 yields an empty line instead of a
    // bad allocation size.
    if (iLength < 0)
        iLength = 0;
    char* pcLine = new char[static_cast<unsigned int>(iLength) + 1];
    vsnprintf(pcLine, static_cast<size_t>(iLength) + 1, pcFormat, args);
    // Ends the text even if the second pass failed and wrote nothing.
    pcLine[iLength] = 0;
    return pcLine;
}

// Passing null for %s is undefined behaviour, so a null name becomes empty text.
const char* NameOrEmpty(const char* pcName)
{
    return pcName ? pcName : "";
}
} // namespace

char* DescribeLine(const char* pcFormat, ...)
{
    va_list args;
    va_start(args, pcFormat);
    char* pcLine = FormatLine(pcFormat, args);
    va_end(args);
    return pcLine;
}

char* DescribeTitle(const char* pcClassName)
{
    return DescribeLine("--- %s ---", NameOrEmpty(pcClassName));
}

char* DescribeBool(const char* pcName, bool bValue)
{
    return DescribeLine(bValue ? "%s = true" : "%s = false", NameOrEmpty(pcName));
}

char* DescribeUChar(const char* pcName, unsigned char ucValue)
{
    // Widened and printed with %u so that the byte appears as a number, 65 and not the letter A.
    return DescribeLine("%s = %u", NameOrEmpty(pcName), static_cast<unsigned int>(ucValue));
}

char* DescribeShort(const char* pcName, short sValue)
{
    return DescribeLine("%s = %hd", NameOrEmpty(pcName), sValue);
}

char* DescribeUShort(const char* pcName, unsigned short usValue)
{
    return DescribeLine("%s = %hu", NameOrEmpty(pcName), usValue);
}

char* DescribeInt(const char* pcName, int iValue)
{
    return DescribeLine("%s = %d", NameOrEmpty(pcName), iValue);
}

char* DescribeUnsigned(const char* pcName, unsigned int uiValue)
{
    return DescribeLine("%s = %u", NameOrEmpty(pcName), uiValue);
}

char* DescribeFloat(const char* pcName, float fValue)
{
    return DescribeLine("%s = %g", NameOrEmpty(pcName), static_cast<double>(fValue));
}

char* DescribePointer(const char* pcName, const void* pvValue)
{
    return DescribeLine("%s = %p", NameOrEmpty(pcName), pvValue);
}

char* DescribeString(const char* pcName, const char* pcValue)
{
    // A null value prints as NULL, while an empty string leaves nothing after the equals sign.
    if (!pcValue)
        return DescribeLine("%s = NULL", NameOrEmpty(pcName));
    return DescribeLine("%s = %s", NameOrEmpty(pcName), pcValue);
}

char* DescribePoint3(const char* pcName, const NiPoint3& kPoint)
{
    return DescribeLine("%s = (%g,%g,%g)", NameOrEmpty(pcName), static_cast<double>(kPoint.x),
                        static_cast<double>(kPoint.y), static_cast<double>(kPoint.z));
}

char* DescribeColor(const char* pcName, float fR, float fG, float fB)
{
    // Three fixed decimals, unlike the %g of the other float lines: 0.5 prints as 0.500.
    return DescribeLine("%s = (%5.3f,%5.3f,%5.3f)", NameOrEmpty(pcName), static_cast<double>(fR),
                        static_cast<double>(fG), static_cast<double>(fB));
}

char* DescribeMatrix3(const char* pcName, const NiMatrix3& kM)
{
    // Entries are gathered row by row, so row 1, column 2 lands in e[5] and each inner bracket of
    // the line is one row.
    double e[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            e[r * 3 + c] = kM.GetEntry(r, c);
    return DescribeLine("%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", NameOrEmpty(pcName), e[0], e[1], e[2],
                        e[3], e[4], e[5], e[6], e[7], e[8]);
}

char* DescribeBound(const char* pcName, const NiBound& kBound)
{
    const NiPoint3& kC = kBound.GetCenter();
    return DescribeLine("%s = (%g, %g, %g) , %g", NameOrEmpty(pcName), static_cast<double>(kC.x),
                        static_cast<double>(kC.y), static_cast<double>(kC.z),
                        static_cast<double>(kBound.GetRadius()));
}

char* DescribePlane(const NiPlane& kPlane)
{
    const NiPoint3& kN = kPlane.GetNormal();
    return DescribeLine("(%g,%g,%g), %g", static_cast<double>(kN.x), static_cast<double>(kN.y),
                        static_cast<double>(kN.z), static_cast<double>(kPlane.GetConstant()));
}
