#include "libs/foundation/editing/edit_text.h"

#include "libs/foundation/text/QNVStringList.h"

#include <climits>
#include <cstring>

namespace
{

void free_line(void** aSlot)
{
    delete static_cast<edit_line*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

edit_text::edit_text()
    : mCursorColumn(0)
    , mCursorLine(0)
    , mWrapWidth(128)
    , mMaxChars(1024)
    , mMaxLines(256)
    , mLines(free_line)
{
    std::memset(mCharWidths, 0, sizeof(mCharWidths));
    mLines.Add(make_line());
}

edit_text::~edit_text()
{
    mLines.Clear();
}

void edit_text::set_char_width(int aCode, int aPixels)
{
    if (aCode >= 0 && aCode <= 255)
        mCharWidths[aCode] = aPixels;
}

void edit_text::set_wrap_width(int aPixels)
{
    mWrapWidth = aPixels;
}

edit_line* edit_text::line(int aIndex) const
{
    if (aIndex < 0 || aIndex >= mLines.Count())
        return nullptr;
    return static_cast<edit_line*>(mLines.Get(aIndex));
}

edit_line* edit_text::make_line() const
{
    edit_line* result = new edit_line;
    for (int code = 0; code < 256; ++code)
        result->set_char_width(code, mCharWidths[code]);
    result->set_wrap_width(mWrapWidth);
    result->set_max_chars(mMaxChars);
    return result;
}

void edit_text::add_line(const QNVString& aText)
{
    edit_line* added = make_line();
    added->set_text(aText.c_str());
    mLines.Add(added);
}

// Splits at CR LF, CR or LF; a final line break adds no empty line.
void edit_text::set_text(const QNVString& aText)
{
    mLines.Clear();
    QNVStringList lines;
    lines.SetText(aText);
    for (int i = 0; i < lines.Count(); ++i)
        add_line(lines.Key(i));
    if (mLines.Count() == 0)
        add_line(QNVString());
    set_cursor(0, 0);
}

QNVString edit_text::text() const
{
    QNVString result;
    for (int i = 0; i < mLines.Count(); ++i)
    {
        if (i > 0)
            result += "\r\n";
        result.Append(line(i)->c_str(), line(i)->length());
    }
    return result;
}

int edit_text::length() const
{
    int total = 0;
    for (int i = 0; i < mLines.Count(); ++i)
        total += line(i)->length() + (i > 0 ? 1 : 0);
    return total;
}

void edit_text::clear()
{
    mLines.Clear();
    mCursorLine = 0;
    mCursorColumn = 0;
}

void edit_text::delete_line(int aIndex)
{
    if (!line(aIndex))
        return;
    mLines.Delete(aIndex);
    set_cursor(mCursorLine, mCursorColumn);
}

// Keeps the cursor on an existing line and the column within it; the line's
// own cursor follows.
void edit_text::set_cursor(int aLine, int aColumn)
{
    int count = mLines.Count();
    if (count == 0)
    {
        mCursorLine = 0;
        mCursorColumn = 0;
        return;
    }
    mCursorLine = aLine < 0 ? 0 : (aLine >= count ? count - 1 : aLine);
    edit_line* current = line(mCursorLine);
    current->set_cursor(aColumn == -1 ? current->length() : aColumn);
    mCursorColumn = current->cursor();
}

void edit_text::follow_line_cursor()
{
    if (edit_line* current = current_line())
        mCursorColumn = current->cursor();
}

bool edit_text::type_char(char aChar)
{
    edit_line* current = current_line();
    if (!current)
        return false;
    current->set_cursor(mCursorColumn);
    bool typed = current->type_char(aChar);
    follow_line_cursor();
    return typed;
}

void edit_text::backspace()
{
    edit_line* current = current_line();
    if (!current)
        return;
    if (mCursorColumn > 0)
    {
        current->set_cursor(mCursorColumn);
        current->backspace();
        follow_line_cursor();
    }
    else if (mCursorLine > 0)
    {
        join_lines(mCursorLine - 1, mCursorLine);
    }
}

void edit_text::delete_forward()
{
    edit_line* current = current_line();
    if (!current)
        return;
    if (mCursorColumn >= current->length() && line(mCursorLine + 1))
    {
        join_lines(mCursorLine, mCursorLine + 1);
    }
    else
    {
        current->set_cursor(mCursorColumn);
        current->delete_forward();
        follow_line_cursor();
    }
}

// Appends the second line to the first and removes it; the cursor goes to the
// joint. Refused when the joined line would pass the character limit.
bool edit_text::join_lines(int aFirst, int aSecond)
{
    edit_line* first = line(aFirst);
    edit_line* second = line(aSecond);
    if (!first || !second || aFirst == aSecond)
        return false;
    int joint = first->length();
    if (!first->append_line(second))
        return false;
    mLines.Delete(aSecond);
    set_cursor(aSecond < aFirst ? aFirst - 1 : aFirst, joint);
    return true;
}

void edit_text::cursor_left()
{
    if (mCursorColumn > 0)
        set_cursor(mCursorLine, mCursorColumn - 1);
    else if (mCursorLine > 0)
        set_cursor(mCursorLine - 1, -1);
}

void edit_text::cursor_right()
{
    edit_line* current = current_line();
    if (!current)
        return;
    if (mCursorColumn < current->length())
        set_cursor(mCursorLine, mCursorColumn + 1);
    else if (line(mCursorLine + 1))
        set_cursor(mCursorLine + 1, 0);
}

// The current line with its cursor put at the model's column, and the cursor's
// row and pixel x within that line; null when there is no line.
edit_line* edit_text::locate_cursor(int& aRow, int& aX) const
{
    aRow = 0;
    aX = 0;
    edit_line* current = current_line();
    if (current)
    {
        int width;
        current->set_cursor(mCursorColumn);
        current->cursor_location(aRow, aX, width);
    }
    return current;
}

void edit_text::cursor_home()
{
    int row, x;
    edit_line* current = locate_cursor(row, x);
    if (!current)
        return;
    current->set_cursor_at(row, 0);
    follow_line_cursor();
}

// The end of the cursor's row: past every character of it, also for a line
// without wrapping and for a row of one over-wide character.
void edit_text::cursor_end()
{
    int row, x;
    edit_line* current = locate_cursor(row, x);
    if (!current)
        return;
    current->set_cursor_at(row, INT_MAX);
    follow_line_cursor();
}

void edit_text::cursor_up()
{
    int row, x;
    edit_line* current = locate_cursor(row, x);
    if (!current)
        return;
    if (row > 0)
    {
        current->set_cursor_at(row - 1, x);
    }
    else if (mCursorLine > 0)
    {
        --mCursorLine;
        edit_line* above = current_line();
        above->set_cursor_at(above->row_count() - 1, x);
    }
    follow_line_cursor();
}

void edit_text::cursor_down()
{
    int row, x;
    edit_line* current = locate_cursor(row, x);
    if (!current)
        return;
    if (row < current->row_count() - 1)
    {
        current->set_cursor_at(row + 1, x);
    }
    else if (line(mCursorLine + 1))
    {
        ++mCursorLine;
        current_line()->set_cursor_at(0, x);
    }
    follow_line_cursor();
}

// Moves the text right of the cursor into a new line below, the cursor to its
// start. Refused at the line limit.
bool edit_text::new_line()
{
    edit_line* current = current_line();
    if (!current || mLines.Count() >= mMaxLines)
        return false;
    edit_line* added = make_line();
    current->split_at(mCursorColumn, added);
    mLines.Insert(mCursorLine + 1, added);
    set_cursor(mCursorLine + 1, 0);
    return true;
}

int edit_text::rows_before(int aLine) const
{
    int rows = 0;
    for (int i = 0; i < aLine && i < mLines.Count(); ++i)
        rows += line(i)->row_count();
    return rows;
}

void edit_text::cursor_location(int& aRow, int& aX, int& aCharWidth) const
{
    aRow = 0;
    aX = 0;
    aCharWidth = 0;
    edit_line* current = current_line();
    if (!current)
        return;
    current->set_cursor(mCursorColumn);
    current->cursor_location(aRow, aX, aCharWidth);
    aRow += rows_before(mCursorLine);
}

int edit_text::row_count() const
{
    return rows_before(mLines.Count());
}

QNVString edit_text::row_text(int aRow) const
{
    if (aRow < 0)
        return QNVString();
    for (int i = 0; i < mLines.Count(); ++i)
    {
        int rows = line(i)->row_count();
        if (aRow < rows)
            return line(i)->row_text(aRow);
        aRow -= rows;
    }
    return QNVString();
}

// Past the last row the cursor goes to the end of the last line.
void edit_text::set_cursor_at(int aRow, int aX)
{
    if (aRow < 0)
        aRow = 0;
    for (int i = 0; i < mLines.Count(); ++i)
    {
        int rows = line(i)->row_count();
        if (aRow < rows)
        {
            mCursorLine = i;
            line(i)->set_cursor_at(aRow, aX);
            follow_line_cursor();
            return;
        }
        aRow -= rows;
    }
    set_cursor(mLines.Count() - 1, -1);
}

// Characters of average width ('a' and 'i') that fit the pixels; 0 while
// those widths are unset.
int edit_text::chars_in_width(int aPixels) const
{
    int average =
        (mCharWidths[static_cast<unsigned char>('a')] + mCharWidths[static_cast<unsigned char>('i')]) / 2;
    return average == 0 ? 0 : aPixels / average;
}
