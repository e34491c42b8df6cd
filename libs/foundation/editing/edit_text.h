// edit_text: a multi-line editor made of edit_lines with a two-dimensional
// cursor (line, column). Rows are the wrapped rows of all lines counted in
// order. Backs the memo box and the console input; never draws.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/editing/edit_line.h"

class edit_text
{
public:
    edit_text();
    ~edit_text();
    edit_text(const edit_text&) = delete;
    edit_text& operator=(const edit_text&) = delete;

    // Settings given to lines made afterwards; existing lines keep theirs.
    void set_char_width(int aCode, int aPixels); // codes outside 0-255 are ignored
    void set_wrap_width(int aPixels);
    void set_max_lines(int aCount) { mMaxLines = aCount; }

    edit_line* current_line() const { return line(mCursorLine); }
    edit_line* line(int aIndex) const; // none out of range
    int line_count() const { return mLines.Count(); }
    int cursor_line() const { return mCursorLine; }
    int cursor_column() const { return mCursorColumn; }

    void add_line(const QNVString& aText);
    void set_text(const QNVString& aText); // at least one line; cursor at 0, 0
    QNVString text() const;                // lines joined by CR LF
    int length() const;                    // one character per line break
    void clear();                          // no line remains
    void delete_line(int aIndex);

    void set_cursor(int aLine, int aColumn); // column -1: the end of the line

    bool type_char(char aChar);
    void backspace();
    void delete_forward();
    bool join_lines(int aFirst, int aSecond);
    void cursor_left();
    void cursor_right();
    void cursor_home();
    void cursor_end();
    void cursor_up();
    void cursor_down();
    bool new_line();

    void cursor_location(int& aRow, int& aX, int& aCharWidth) const;
    int row_count() const;
    QNVString row_text(int aRow) const;
    void set_cursor_at(int aRow, int aX);

    int chars_in_width(int aPixels) const;

private:
    edit_line* make_line() const;
    edit_line* locate_cursor(int& aRow, int& aX) const;
    int rows_before(int aLine) const;
    void follow_line_cursor();

    int mCursorColumn;
    int mCursorLine;
    int mWrapWidth;
    int mMaxChars;
    int mMaxLines;
    QNVList mLines; // owned edit_lines
    int mCharWidths[256];
};
