// c_xni_string_wnd: a framed window that writes formatted text in proportional spacing, word
// wrapped into its rows, each character a cell that runs an effect program. Written anew
// between two frames; update with keep flag 0 takes the previous characters away.
#pragma once

#include "libs/client/engines/text/c_xni_txt_wnd.h"
#include "libs/foundation/editing/edit_text.h"
#include "libs/foundation/text/QNVString.h"

class c_xni_string_wnd : public c_xni_txt_wnd
{
public:
    enum
    {
        // The formatted text is cut to this many bytes, its end included.
        PRINT_BUFFER = 1000
    };

    c_xni_string_wnd();

    // 0 or 10000.
    int init(c_xni_font* font, const char* texture_name, int x, int y, int width, int height,
             float frame_depth = kFrameDepth);
    // Keep flag 0: every character still shown is stopped. The next write starts at cell 0.
    int update(int keep);
    // x offset -1 centres each row; y offset -1 starts at the top. The format is always a
    // literal: names and other outside texts are passed as arguments ("%s").
    int print_at(const xni_effect_step* program, int x_offset, int y_offset, const char* format, ...)
        KV_PRINTF_FORMAT(5, 6);

    int get_next_cell() const { return m_next_cell; }

private:
    void set_measures(int wrap_width, int line_limit);
    int write_cell(const xni_effect_step* program, unsigned char ch, int x, int y);

    edit_text m_text;
};
