/*
 * Cuts text at a single delimiter character, either all at once or on demand. Parse stores every
 * field for repeated reading; until it is called, the readers scan the constructor's text afresh
 * each time through the static functions. Fields keep their surrounding spaces, and there is no
 * quoting, so a delimiter cannot be part of a field.
 */
#include "libs/foundation/text/QNVStringParser.h"

#include <cstddef>

QNVStringParser::QNVStringParser(const QNVString& aText, char aDelimiter)
    : mText(aText)
    , mDelimiter(aDelimiter)
{
}

QNVStringParser::~QNVStringParser() = default;

// A text always yields one field more than it holds delimiters.
void QNVStringParser::Parse(const QNVString& aText)
{
    mText = aText;
    mFields.clear();
    int start = 0;
    for (;;)
    {
        int next = mText.Find(mDelimiter, start);
        if (next < 0)
            break;
        // For "a,,b" the cuts are (0, 1), (2, 0) and, after the loop, (3, 1), giving "a", "" and
        // "b".
        mFields.push_back(mText.SubString(start, next - start));
        start = next + 1;
    }
    mFields.push_back(mText.SubString(start, mText.Length() - start));
}

QNVString QNVStringParser::Field(int aIndex) const
{
    if (!mFields.empty() && aIndex >= 0 && aIndex < static_cast<int>(mFields.size()))
        return mFields[static_cast<std::size_t>(aIndex)];
    // Reached before Parse, or with an index outside the stored fields.
    return FieldOf(mText, mDelimiter, aIndex);
}

int QNVStringParser::FieldAsInt(int aIndex) const
{
    return Field(aIndex).ToInt(0);
}

float QNVStringParser::FieldAsFloat(int aIndex) const
{
    return Field(aIndex).ToFloat(0.0f);
}

int QNVStringParser::FieldCount() const
{
    // Parse stores one empty field even for an empty text, so the count is then 1; without Parse
    // an empty text counts 0.
    if (!mFields.empty())
        return static_cast<int>(mFields.size());
    return CountFieldsOf(mText, mDelimiter);
}

QNVString QNVStringParser::FieldOf(const QNVString& aText, char aDelimiter, int aIndex)
{
    if (aIndex < 0)
        return QNVString();
    // Steps over aIndex delimiters to reach the field's start; running out of them means there is
    // no such field.
    int start = 0;
    for (int skipped = 0; skipped < aIndex; ++skipped)
    {
        int next = aText.Find(aDelimiter, start);
        if (next < 0)
            return QNVString();
        start = next + 1;
    }
    int end = aText.Find(aDelimiter, start);
    if (end < 0)
        end = aText.Length();
    return aText.SubString(start, end - start);
}

int QNVStringParser::FieldOfAsInt(const QNVString& aText, char aDelimiter, int aIndex)
{
    return FieldOf(aText, aDelimiter, aIndex).ToInt(0);
}

float QNVStringParser::FieldOfAsFloat(const QNVString& aText, char aDelimiter, int aIndex)
{
    return FieldOf(aText, aDelimiter, aIndex).ToFloat(0.0f);
}

int QNVStringParser::CountFieldsOf(const QNVString& aText, char aDelimiter)
{
    if (aText.IsEmpty())
        return 0;
    int count = 1;
    const char* text = aText.c_str();
    for (int i = 0; i < aText.Length(); ++i)
        if (text[i] == aDelimiter)
            ++count;
    return count;
}
