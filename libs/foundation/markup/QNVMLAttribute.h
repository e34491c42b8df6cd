// QNVMLAttribute: one name=value pair of a markup element.
#pragma once

#include "libs/foundation/text/QNVString.h"

class QNVMLAttribute
{
public:
    QNVMLAttribute(const QNVString& aName, const QNVString& aValue)
        : mName(aName)
        , mValue(aValue)
    {
    }

    const QNVString& Name() const { return mName; }
    const QNVString& Value() const { return mValue; }
    // A malformed number gives 0.
    int ValueAsInt() const { return mValue.ToInt(0); }
    float ValueAsFloat() const { return mValue.ToFloat(0.0f); }

private:
    QNVString mName;
    QNVString mValue;
};
