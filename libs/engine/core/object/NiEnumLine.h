// The viewer line of an enumeration field: "name = TEXT" from the class's list of texts, or
// "name = <number>" for a value outside the list.
#pragma once

#include "libs/engine/core/object/NiViewerStrings.h"

inline char* DescribeEnum(const char* pcName, int iValue, const char* const* ppcTexts, int iCount)
{
    if (iValue >= 0 && iValue < iCount)
        return DescribeLine("%s = %s", pcName, ppcTexts[iValue]);
    return DescribeLine("%s = %d", pcName, iValue);
}
