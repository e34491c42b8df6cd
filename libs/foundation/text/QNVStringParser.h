// QNVStringParser: cuts a text into fields at a delimiter character.
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <vector>

// Holds one text and its delimiter, which is fixed at construction; Parse replaces the text but
// not the delimiter. The static functions do the same work on a caller's text without an object.
class QNVStringParser
{
public:
    QNVStringParser(const QNVString& aText = QNVString(), char aDelimiter = ',');
    virtual ~QNVStringParser();

    void Parse(const QNVString& aText);
    QNVString Field(int aIndex) const;
    int FieldAsInt(int aIndex) const;
    float FieldAsFloat(int aIndex) const;
    int FieldCount() const;

    static QNVString FieldOf(const QNVString& aText, char aDelimiter, int aIndex);
    static int FieldOfAsInt(const QNVString& aText, char aDelimiter, int aIndex);
    static float FieldOfAsFloat(const QNVString& aText, char aDelimiter, int aIndex);
    static int CountFieldsOf(const QNVString& aText, char aDelimiter);

private:
    QNVString mText;
    char mDelimiter;
    // Empty until Parse runs; the readers take that as the sign to scan mText instead.
    std::vector<QNVString> mFields;
};
