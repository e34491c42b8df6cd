#include "libs/foundation/text/QNVStringDictionary.h"

QNVStringDictionary::QNVStringDictionary()
{
    SetCaseInsensitive(true);
    SetSorted(true);
}

QNVStringDictionary::~QNVStringDictionary()
{
    Clear();
}

void QNVStringDictionary::Delete(int aIndex)
{
    delete static_cast<QNVString*>(Value(aIndex));
    QNVStringList::Delete(aIndex);
}

void QNVStringDictionary::Clear()
{
    for (int i = 0; i < Count(); ++i)
        delete static_cast<QNVString*>(Value(i));
    QNVStringList::Clear();
}

// The screens' text maps stay empty: their texts come from the language table.
bool QNVStringDictionary::LoadFromElement(const QNVMLElement* aElement)
{
    (void)aElement;
    Clear();
    return true;
}
