// c_ctrl_memobox (script type "memobox"): a multi-line text, editable or read-only, held in an
// edit_text model, wrapped at the control's width and drawn glyph by glyph. It scrolls by
// row, with a linked scroll bar when one is given; a blinking cursor shows while it has the
// focus; Enter presses a linked button (Shift+Enter breaks the line); a read-only text can
// end its first page with " ..." when more follows. It draws no frame of its own.
//   <control type=memobox style=ALLCHARS ...
//     <text font=Font12b1s color=FFFFFFE5 focuscolor=FFFFFFFF lines=30 cutoff=0 readonly=0
//           value="" section=.. key=..>  <cursor color=9999997F blink=1>  <samples key=KEY>
//     <scrollbar id=5>  <button id=7>>
// The linked scroll bar and button come earlier in the script.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_typing_control.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/editing/edit_text.h"

class c_ctrl_scrollbar;
class c_xni_font;

class c_ctrl_memobox : public ctrl_typing_control<c_ctrl_memobox, c_control>
{
    friend class ctrl_typing_control<c_ctrl_memobox, c_control>;

public:
    enum
    {
        // Where the cursor waits while its row is out of view.
        CURSOR_AWAY = 1048,
        // A page never gets more glyphs than this, whatever the size and font.
        MAX_GLYPHS = 8192
    };

    c_ctrl_memobox();
    ~c_ctrl_memobox() override;

    virtual void append_text(const QNVString& text);
    virtual void clear();
    virtual void set_scrollbar(c_ctrl_scrollbar* scrollbar);
    virtual void set_readonly(bool readonly);
    virtual void set_cutoff(int cutoff);
    virtual void set_font(c_xni_font* font);
    virtual void set_text_by_key(const QNVString& section, const QNVString& key, const QNVString& value,
                                 c_settings_manager* settings);
    virtual void set_line_text(int line, const QNVString& text);
    virtual void set_text(const QNVString& text);
    virtual void set_lines(int count);
    virtual void set_first_row(int row);
    virtual void set_text_colors(const NiColorA& normal, const NiColorA& focused);
    virtual void set_fade(float alpha);
    virtual int get_line_count(int& count);
    virtual int get_first_row();
    virtual bool fits_width(const QNVString& text);
    virtual QNVString get_line_text(int line);
    virtual QNVString get_text();
    virtual void compute_rows();
    virtual void scroll_to(int row);
    virtual void rebuild_glyphs();
    virtual void layout_text();
    virtual void place_cursor();
    virtual void position_glyphs();
    virtual void apply_colors();

    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void on_mouse_down(int x, int y, int button) override;
    bool on_key_up(int key) override;
    void set_alpha(float alpha) override;
    void on_change(c_control* control) override;

    int get_visible_rows() const { return m_visible_rows; }
    int get_glyph_count() const { return m_glyph_count; }
    c_ctrl_scrollbar* get_scrollbar() const { return m_scrollbar; }
    edit_text& get_model() { return m_text; }
    bool is_readonly() const { return m_readonly != 0; }
    int get_cutoff() const { return m_cutoff; }
    int get_line_limit() const { return m_line_limit; }
    const NiColorA& get_text_color(bool focused) const { return focused ? m_focus_color : m_normal_color; }
    // The text a visible row shows (with the cut-off applied).
    QNVString shown_row_text(int row) const;

private:
    // The typing hooks.
    bool takes_input() const { return !m_readonly; }
    bool type_char(unsigned char ch);
    ctrl_edit_key_result edit_key(int key);
    bool enter_breaks_line() const { return m_shift != 0; }
    void follow_cursor() { scroll_to(-1); }
    void fit_text_width();

    int row_height() const;
    // The last row the view may start at: the rows past one page.
    int last_first_row() const;
    void sync_scrollbar();
    NiColorA glyph_color() const;
    void walk_rows(bool full);

    c_ctrl_scrollbar* m_scrollbar = nullptr;
    NiColorA m_normal_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_focus_color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_first_row = 0;
    int m_glyph_count = 0;
    int m_visible_rows = 0;
    edit_text m_text;
    int m_line_limit = 256;
    int m_cutoff = 0;
    unsigned char m_readonly = 0;
    unsigned char m_shift = 0;
};
