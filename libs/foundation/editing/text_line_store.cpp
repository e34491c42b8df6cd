/*
 * Keeps a bounded list of text lines, each stored with its own style and pixel offset. Added text
 * is cut into lines by the per-byte pixel widths and the store's width, and the oldest lines go
 * once the limit is passed, so the index of a kept line can shift with every addition. Breaks are
 * fixed when text is added; later width changes don't move them. The same width table turns a
 * pixel position back into the word drawn there.
 */
#include "libs/foundation/editing/text_line_store.h"

#include "libs/foundation/editing/text_wrap.h"

#include <cstring>

text_line_store::text_line_store()
    : mMaxLines(100)
    , mWidth(300)
{
    std::memset(mCharWidths, 0, sizeof(mCharWidths));
}

// The formats are separate heap objects owned by this store, so they are deleted through clear().
text_line_store::~text_line_store()
{
    clear();
}

// Null for an index out of range; the style and offset getters turn that into 0 and set_line_style
// into no action.
text_line_store::line_format* text_line_store::format(int aLine) const
{
    if (aLine < 0 || aLine >= mLines.Count())
        return nullptr;
    return static_cast<line_format*>(mLines.Value(aLine));
}

void text_line_store::clear()
{
    // The formats must go first, because their pointers can be reached only through the list
    // entries.
    for (int i = 0; i < mLines.Count(); ++i)
        delete format(i);
    mLines.Clear();
}

void text_line_store::set_char_width(int aCode, int aPixels)
{
    if (aCode >= 0 && aCode <= 255)
        mCharWidths[aCode] = aPixels;
}

// Adds the rows produced to aRows without resetting it, but returns the growth of the store, which
// is smaller when old lines are dropped. With a limit of 100 and 99 lines stored, a text of 3 rows
// adds 3 to aRows and returns 1.
int text_line_store::add_text(const QNVString& aText, int& aRows, int aStyle, int aOffset)
{
    int before = mLines.Count();
    aRows += wrap_text(aText, aStyle, aOffset);
    return mLines.Count() - before;
}

int text_line_store::add_text(const QNVString& aText, int aStyle, int aOffset)
{
    int rows = 0;
    return add_text(aText, rows, aStyle, aOffset);
}

// Each line takes as many characters as fit width - offset pixels and breaks
// after the last space past its first character. A character wider than the
// line gets a line of its own, so no text is lost.
int text_line_store::wrap_text(const QNVString& aText, int aStyle, int aOffset)
{
    const char* text = aText.c_str();
    int length = aText.Length();
    // Empty text still makes one empty line and counts as one row.
    if (length == 0)
    {
        add_line(QNVString(), aStyle, aOffset);
        return 1;
    }
    int available = mWidth - aOffset;
    int produced = 0;
    int start = 0;
    while (start < length)
    {
        const char* rest = text + start;
        int remaining = length - start;
        int count = text_wrap_row_length(rest, remaining, fit_range(rest, remaining, available));
        add_line(QNVString(rest, count), aStyle, aOffset);
        ++produced;
        // The loop ends only if count is at least 1 each time.
        start += count;
    }
    return produced;
}

void text_line_store::set_max_lines(int aCount)
{
    mMaxLines = aCount;
    drop_oldest_lines();
}

void text_line_store::add_line(const QNVString& aText, int aStyle, int aOffset)
{
    mLines.AddWithValue(aText, new line_format{aStyle, aOffset});
    drop_oldest_lines();
}

void text_line_store::drop_oldest_lines()
{
    // The test for an empty list ends the loop when the limit is negative.
    while (mLines.Count() > 0 && mLines.Count() > mMaxLines)
        delete_line(0);
}

QNVString text_line_store::line_text(int aLine) const
{
    if (aLine < 0 || aLine >= mLines.Count())
        return QNVString();
    return mLines.Key(aLine);
}

int text_line_store::line_style(int aLine) const
{
    line_format* f = format(aLine);
    return f ? f->style : 0;
}

int text_line_store::line_offset(int aLine) const
{
    line_format* f = format(aLine);
    return f ? f->offset : 0;
}

void text_line_store::set_line_style(int aLine, int aStyle)
{
    if (line_format* f = format(aLine))
        f->style = aStyle;
}

void text_line_store::delete_line(int aLine)
{
    if (aLine < 0 || aLine >= mLines.Count())
        return;
    // Must precede the list deletion, after which aLine would name the following line.
    delete format(aLine);
    mLines.Delete(aLine);
}

// The word under pixel x of a line: a run of word characters, or the single
// other character there; empty past the end of the line.
QNVString text_line_store::word_at(int aLine, int aX) const
{
    QNVString text = strip_control_chars(line_text(aLine));
    const char* bytes = text.c_str();
    int length = text.Length();
    // With widths of 10, offset 5 and the text "ab cd", x 38 becomes 33; the sums 10, 20, 30, 40
    // pass it at index 3, giving "cd". An x left of the offset picks the first character.
    int index = index_at(bytes, length, aX - line_offset(aLine));
    if (index >= length)
        return QNVString();
    if (!is_word_char(bytes[index]))
        return QNVString(bytes[index]);
    int first = index;
    while (first > 0 && is_word_char(bytes[first - 1]))
        --first;
    int end = index + 1;
    while (end < length && is_word_char(bytes[end]))
        ++end;
    return QNVString(bytes + first, end - first);
}

// Characters of average width ('W' and 'i') that fit the pixels; 0 while
// those widths are unset.
int text_line_store::chars_in_width(int aPixels) const
{
    int average = (width_of('W') + width_of('i')) / 2;
    return average == 0 ? 0 : aPixels / average;
}

// The index of the first character whose running width exceeds the pixels;
// characters below 32 take no room.
int text_line_store::index_at(const char* aText, int aLength, int aPixels) const
{
    int sum = 0;
    for (int i = 0; i < aLength; ++i)
    {
        unsigned char c = static_cast<unsigned char>(aText[i]);
        if (c >= 32)
            sum += mCharWidths[c];
        // Strictly greater, so a character ending exactly at the limit still fits: 30 pixels hold
        // three characters of width 10.
        if (sum > aPixels)
            return i;
    }
    return aLength;
}

// Zero pixels means no limit, while a negative number fits nothing.
int text_line_store::fit_range(const char* aText, int aLength, int aPixels) const
{
    return aPixels == 0 ? aLength : index_at(aText, aLength, aPixels);
}

int text_line_store::fit_chars(const char* aText, int aPixels) const
{
    if (!aText)
        return 0;
    return fit_range(aText, static_cast<int>(std::strlen(aText)), aPixels);
}

QNVString text_line_store::strip_control_chars(const QNVString& aText)
{
    QNVString result;
    const char* bytes = aText.c_str();
    int start = 0;
    // Runs one step past the last byte so that the final run is appended too.
    for (int i = 0; i <= aText.Length(); ++i)
    {
        if (i == aText.Length() || static_cast<unsigned char>(bytes[i]) < 32)
        {
            if (i > start)
                result.Append(bytes + start, i - start);
            start = i + 1;
        }
    }
    return result;
}

// Bytes above 127 don't count, so word_at returns them one at a time.
bool text_line_store::is_word_char(char aChar)
{
    return (aChar >= '0' && aChar <= '9') || (aChar >= 'a' && aChar <= 'z') ||
           (aChar >= 'A' && aChar <= 'Z') || aChar == '#';
}
