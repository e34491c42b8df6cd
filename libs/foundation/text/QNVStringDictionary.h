// QNVStringDictionary: a sorted, case-insensitive string list whose values are
// owned heap texts (key to text): each value is a QNVString made with new,
// which the dictionary deletes.
#pragma once

#include "libs/foundation/text/QNVStringList.h"

class QNVMLElement;

class QNVStringDictionary : public QNVStringList
{
public:
    QNVStringDictionary();
    ~QNVStringDictionary() override;

    void Delete(int aIndex) override; // frees the entry's text
    void Clear() override;            // frees every text

    // Empties the dictionary and answers true; entries come from elsewhere.
    bool LoadFromElement(const QNVMLElement* aElement);
};
