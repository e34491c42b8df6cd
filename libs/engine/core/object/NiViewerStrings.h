// The shared builders of the viewer lines that DescribeFields appends: a title line per class
// level and one "name = value" line per field. Each answers a new text allocated with new[]
// and sized to its content (so no value, however long its printed form, can overflow it).
#pragma once

class NiBound;
class NiMatrix3;
class NiPlane;
class NiPoint3;

char* DescribeTitle(const char* pcClassName);                     // "--- %s ---"
char* DescribeBool(const char* pcName, bool bValue);              // "%s = true" / "%s = false"
char* DescribeUChar(const char* pcName, unsigned char ucValue);   // "%s = %u"
char* DescribeShort(const char* pcName, short sValue);            // "%s = %hd"
char* DescribeUShort(const char* pcName, unsigned short usValue); // "%s = %hu"
char* DescribeInt(const char* pcName, int iValue);                // "%s = %d"
char* DescribeUnsigned(const char* pcName, unsigned int uiValue); // "%s = %u"
char* DescribeFloat(const char* pcName, float fValue);            // "%s = %g"
char* DescribePointer(const char* pcName, const void* pvValue);   // "%s = %p"
char* DescribeString(const char* pcName, const char* pcValue);    // "%s = %s" / "%s = NULL"

// Lines of the value types.
char* DescribePoint3(const char* pcName, const NiPoint3& kPoint);      // "%s = (%g,%g,%g)"
char* DescribeColor(const char* pcName, float fR, float fG, float fB); // "%s = (%5.3f,%5.3f,%5.3f)"
char* DescribeMatrix3(const char* pcName, const NiMatrix3& kMatrix);   // "%s = ((%g,%g,%g),(...),(...))"
char* DescribeBound(const char* pcName, const NiBound& kBound);        // "%s = (%g, %g, %g) , %g"
char* DescribePlane(const NiPlane& kPlane);                            // "(%g,%g,%g), %g"

// Any other line (enumeration texts and the like), printf-style.
#if defined(__MINGW32__)
char* DescribeLine(const char* pcFormat, ...) __attribute__((format(gnu_printf, 1, 2)));
#elif defined(__GNUC__)
char* DescribeLine(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
#else
char* DescribeLine(const char* pcFormat, ...);
#endif
