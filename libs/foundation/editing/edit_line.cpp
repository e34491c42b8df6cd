#include "libs/foundation/editing/edit_line.h"

#include "libs/foundation/editing/text_wrap.h"

#include <cstring>

namespace
{

void free_row(void** aSlot)
{
    delete static_cast<edit_line::row*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

edit_line::edit_line()
    : mText(nullptr)
    , mCapacity(0)
    , mLength(0)
    , mCursor(0)
    , mMaxChars(0)
    , mMaxWidth(0)
    , mWrapWidth(0)
    , mRows(free_row)
    , mDirty(true)
{
    reserve(1);
    mText[0] = 0;
    std::memset(mCharWidths, 0, sizeof(mCharWidths));
}

edit_line::~edit_line()
{
    mRows.Clear();
    delete[] mText;
}

// Grows the buffer to aNeed + 8 bytes once aNeed (terminator included)
// reaches the capacity.
void edit_line::reserve(int aNeed)
{
    if (aNeed < mCapacity)
        return;
    int capacity = aNeed + 8;
    char* text = new char[capacity];
    if (mText)
        std::memcpy(text, mText, static_cast<size_t>(mLength) + 1);
    delete[] mText;
    mText = text;
    mCapacity = capacity;
}

void edit_line::set_char_width(int aCode, int aPixels)
{
    if (aCode < 0 || aCode > 255)
        return;
    mCharWidths[aCode] = aPixels;
    mDirty = true;
}

void edit_line::set_max_chars(int aCount)
{
    mMaxChars = aCount < 0 ? 0 : aCount;
}

void edit_line::set_max_width(int aPixels)
{
    mMaxWidth = aPixels < 0 ? 0 : aPixels;
}

void edit_line::set_wrap_width(int aPixels)
{
    mWrapWidth = aPixels < 0 ? 0 : aPixels;
    mDirty = true;
}

QNVString edit_line::text() const
{
    return QNVString(mText, mLength);
}

void edit_line::set_text(const char* aText)
{
    int length = aText ? static_cast<int>(std::strlen(aText)) : 0;
    reserve(length + 1);
    if (length > 0)
        std::memmove(mText, aText, static_cast<size_t>(length));
    mText[length] = 0;
    mLength = length;
    mCursor = length;
    mDirty = true;
}

void edit_line::set_cursor(int aPosition)
{
    mCursor = aPosition < 0 ? 0 : (aPosition > mLength ? mLength : aPosition);
}

char edit_line::char_at_cursor() const
{
    return mCursor < mLength ? mText[mCursor] : 0;
}

bool edit_line::insert_char(int aPosition, char aChar)
{
    if (aPosition >= mLength)
        return append_char(aChar);
    if (aPosition < 0)
        aPosition = 0;
    if (!fits_length(mLength + 1) || !fits_width(aChar))
        return false;
    reserve(mLength + 2);
    std::memmove(mText + aPosition + 1, mText + aPosition, static_cast<size_t>(mLength - aPosition) + 1);
    mText[aPosition] = aChar;
    ++mLength;
    mDirty = true;
    return true;
}

bool edit_line::append_char(char aChar)
{
    if (!fits_length(mLength + 1) || !fits_width(aChar))
        return false;
    reserve(mLength + 2);
    mText[mLength++] = aChar;
    mText[mLength] = 0;
    mDirty = true;
    return true;
}

bool edit_line::type_char(char aChar)
{
    if (!insert_char(mCursor, aChar))
        return false;
    ++mCursor;
    return true;
}

int edit_line::delete_char(int aPosition)
{
    if (aPosition < 0 || aPosition >= mLength)
        return mLength;
    std::memmove(mText + aPosition, mText + aPosition + 1, static_cast<size_t>(mLength - aPosition));
    --mLength;
    if (mCursor > mLength)
        mCursor = mLength;
    mDirty = true;
    return mLength;
}

int edit_line::delete_at_cursor()
{
    return delete_char(mCursor);
}

int edit_line::delete_forward()
{
    return delete_char(mCursor);
}

void edit_line::backspace()
{
    if (mCursor <= 0)
        return;
    --mCursor;
    delete_char(mCursor);
}

void edit_line::cursor_left()
{
    if (mCursor > 0)
        --mCursor;
}

void edit_line::cursor_right()
{
    if (mCursor < mLength)
        ++mCursor;
}

void edit_line::cursor_home()
{
    mCursor = 0;
}

void edit_line::cursor_end()
{
    mCursor = mLength;
}

bool edit_line::fits_length(int aCount) const
{
    return mMaxChars == 0 || aCount <= mMaxChars;
}

// Keeps room for one space after the new character, where the control draws
// the cursor.
bool edit_line::fits_width(char aChar) const
{
    if (mMaxWidth == 0)
        return true;
    return range_width(mText, mLength) + width_of(aChar) + width_of(' ') <= mMaxWidth;
}

void edit_line::add_row(int aStart, int aLength)
{
    mRows.Add(new row{aStart, aLength});
}

void edit_line::clear_rows()
{
    mRows.Clear();
}

const edit_line::row* edit_line::row_at(int aRow) const
{
    if (aRow < 0 || aRow >= mRows.Count())
        return nullptr;
    return static_cast<const row*>(mRows.Get(aRow));
}

// Rows take as many characters as fit the wrap width (all of them without a
// wrap width) and break after the last space past the row's first character.
// A character wider than the wrap width gets a row of its own, so every
// character of the text lies in some row.
void edit_line::wrap()
{
    if (!mDirty)
        return;
    clear_rows();
    int start = 0;
    while (start < mLength)
    {
        const char* rest = mText + start;
        int remaining = mLength - start;
        int count = text_wrap_row_length(rest, remaining, fit_range(rest, remaining, mWrapWidth));
        add_row(start, count);
        start += count;
    }
    if (mRows.Count() == 0)
        add_row(0, 0);
    mDirty = false;
}

int edit_line::row_count()
{
    wrap();
    return mRows.Count();
}

QNVString edit_line::row_text(int aRow)
{
    wrap();
    const row* r = row_at(aRow);
    if (!r)
        return QNVString();
    return QNVString(mText + r->start, r->length);
}

// The row holding the cursor, the pixel x of the cursor within it and the
// width of the character under it (of a space at the end of the text).
void edit_line::cursor_location(int& aRow, int& aX, int& aCharWidth)
{
    wrap();
    int index = mRows.Count() - 1;
    if (mCursor < mLength)
    {
        for (int i = 0; i < mRows.Count(); ++i)
        {
            const row* r = row_at(i);
            if (r->start + r->length > mCursor)
            {
                index = i;
                break;
            }
        }
    }
    const row* r = row_at(index);
    aRow = index;
    aX = range_width(mText + r->start, mCursor - r->start);
    aCharWidth = mCursor < mLength ? width_of(mText[mCursor]) : width_of(' ');
}

// Puts the cursor on the first character of the row whose running width
// exceeds aX; failing that on the row's last character, or at the end of the
// text on the last row.
void edit_line::set_cursor_at(int aRow, int aX)
{
    wrap();
    int last = mRows.Count() - 1;
    if (aRow > last)
        aRow = last;
    if (aRow < 0)
        aRow = 0;
    const row* r = row_at(aRow);
    int sum = 0;
    for (int i = r->start; i < r->start + r->length; ++i)
    {
        sum += width_of(mText[i]);
        if (sum > aX)
        {
            mCursor = i;
            return;
        }
    }
    if (aRow == last)
        mCursor = mLength;
    else
        mCursor = r->length > 0 ? r->start + r->length - 1 : r->start;
}

bool edit_line::append_line(const edit_line* aOther)
{
    if (!aOther)
        return false;
    if (aOther->mLength == 0)
        return true;
    if (!fits_length(mLength + aOther->mLength))
        return false;
    reserve(mLength + aOther->mLength + 1);
    std::memcpy(mText + mLength, aOther->mText, static_cast<size_t>(aOther->mLength) + 1);
    mLength += aOther->mLength;
    mDirty = true;
    return true;
}

// Moves the text from aPosition on into aOther (its cursor at its end) and
// leaves the cursor at the cut.
bool edit_line::split_at(int aPosition, edit_line* aOther)
{
    if (!aOther)
        return false;
    if (aPosition < 0)
        aPosition = 0;
    if (aPosition >= mLength)
        return true;
    aOther->set_text(mText + aPosition);
    mLength = aPosition;
    mText[mLength] = 0;
    mCursor = aPosition;
    mDirty = true;
    return true;
}

int edit_line::fit_range(const char* aText, int aLength, int aPixels) const
{
    if (aPixels == 0)
        return aLength;
    int sum = 0;
    for (int i = 0; i < aLength; ++i)
    {
        sum += width_of(aText[i]);
        if (sum > aPixels)
            return i;
    }
    return aLength;
}

int edit_line::range_width(const char* aText, int aLength) const
{
    int sum = 0;
    for (int i = 0; i < aLength; ++i)
        sum += width_of(aText[i]);
    return sum;
}

int edit_line::fit_chars(const char* aText, int aPixels) const
{
    if (!aText)
        return 0;
    return fit_range(aText, static_cast<int>(std::strlen(aText)), aPixels);
}

int edit_line::text_width(const char* aText) const
{
    return aText ? range_width(aText, static_cast<int>(std::strlen(aText))) : 0;
}

int edit_line::prefix_width(const char* aText, int aCount) const
{
    if (!aText || aCount <= 0)
        return 0;
    int length = static_cast<int>(std::strlen(aText));
    return range_width(aText, aCount < length ? aCount : length);
}
