// text_line_store: a bounded list of display lines, each with a style index
// and an x offset, filled by word wrapping texts to a pixel width. Backs the
// scrolling text box and the console output; never draws.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class text_line_store
{
public:
    text_line_store();
    ~text_line_store();
    text_line_store(const text_line_store&) = delete;
    text_line_store& operator=(const text_line_store&) = delete;

    void clear();

    void set_char_width(int aCode, int aPixels); // codes outside 0-255 are ignored
    // A lower maximum drops the oldest lines beyond it at once.
    void set_max_lines(int aCount);
    int max_lines() const { return mMaxLines; }
    void set_width(int aPixels) { mWidth = aPixels; } // stored lines are not rewrapped
    int line_count() const { return mLines.Count(); }

    // Wraps aText into display lines and adds them; aRows grows by the number
    // of lines produced. Answers how many lines the store grew by, which is
    // fewer when the oldest lines made way at the maximum.
    int add_text(const QNVString& aText, int& aRows, int aStyle, int aOffset);
    int add_text(const QNVString& aText, int aStyle, int aOffset);
    int wrap_text(const QNVString& aText, int aStyle, int aOffset); // answers the lines produced
    void add_line(const QNVString& aText, int aStyle, int aOffset);

    QNVString line_text(int aLine) const;
    int line_style(int aLine) const;
    int line_offset(int aLine) const;
    void set_line_style(int aLine, int aStyle);
    void delete_line(int aLine);

    QNVString word_at(int aLine, int aX) const;
    int chars_in_width(int aPixels) const;
    int fit_chars(const char* aText, int aPixels) const;

    static QNVString strip_control_chars(const QNVString& aText);
    static bool is_word_char(char aChar);

private:
    struct line_format
    {
        int style;
        int offset;
    };

    int width_of(char aChar) const { return mCharWidths[static_cast<unsigned char>(aChar)]; }
    int fit_range(const char* aText, int aLength, int aPixels) const;
    int index_at(const char* aText, int aLength, int aPixels) const;
    line_format* format(int aLine) const;
    void drop_oldest_lines(); // down to the maximum

    QNVStringList mLines; // value: an owned line_format
    int mCharWidths[256];
    int mMaxLines;
    int mWidth;
};
