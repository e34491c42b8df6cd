// edit_line: one editable line of text with a cursor, character and pixel
// limits, and word wrapping into rows by pixel widths. The model never draws;
// its control supplies one pixel width per byte value.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class edit_line
{
public:
    // One wrapped row: a run of the text.
    struct row
    {
        int start;
        int length;
    };

    edit_line();
    ~edit_line();
    edit_line(const edit_line&) = delete;
    edit_line& operator=(const edit_line&) = delete;

    void set_char_width(int aCode, int aPixels); // codes outside 0-255 are ignored

    // Limits; a negative value means 0, which means none.
    void set_max_chars(int aCount);
    void set_max_width(int aPixels);
    void set_wrap_width(int aPixels);
    int max_chars() const { return mMaxChars; }
    int wrap_width() const { return mWrapWidth; }

    QNVString text() const;
    const char* c_str() const { return mText; }
    int length() const { return mLength; }
    void set_text(const char* aText); // no limits checked; cursor at the end

    int cursor() const { return mCursor; }
    void set_cursor(int aPosition); // clamped to 0..length
    char char_at_cursor() const;    // 0 at the end

    // Editing. insert_char and type_char answer false when a limit refuses.
    bool insert_char(int aPosition, char aChar);
    bool append_char(char aChar);
    bool type_char(char aChar);
    int delete_char(int aPosition); // answers the new length
    int delete_at_cursor();
    int delete_forward();
    void backspace();

    void cursor_left();
    void cursor_right();
    void cursor_home();
    void cursor_end();

    bool fits_length(int aCount) const;
    bool fits_width(char aChar) const;

    // Wrapped rows; rebuilt only after the text changed.
    void wrap();
    int row_count();
    QNVString row_text(int aRow); // empty for a row out of range

    void cursor_location(int& aRow, int& aX, int& aCharWidth);
    void set_cursor_at(int aRow, int aX);

    bool append_line(const edit_line* aOther);
    bool split_at(int aPosition, edit_line* aOther);

    // Pixel measures; every byte counts with its table width.
    int fit_chars(const char* aText, int aPixels) const;
    int text_width(const char* aText) const;
    int prefix_width(const char* aText, int aCount) const;

private:
    int width_of(char aChar) const { return mCharWidths[static_cast<unsigned char>(aChar)]; }
    int fit_range(const char* aText, int aLength, int aPixels) const;
    int range_width(const char* aText, int aLength) const;
    const row* row_at(int aRow) const;
    void reserve(int aNeed);
    void add_row(int aStart, int aLength);
    void clear_rows();

    char* mText;
    int mCapacity;
    int mLength;
    int mCursor;
    int mMaxChars;
    int mMaxWidth;
    int mWrapWidth;
    QNVList mRows;
    bool mDirty;
    int mCharWidths[256];
};
