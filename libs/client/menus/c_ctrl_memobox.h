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
#include "libs/client/menus/ctrl_decal_pool.h"
#include "libs/client/menus/ctrl_glyphs.h"
#include "libs/client/menus/ctrl_text_cursor.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/editing/edit_text.h"

class c_ctrl_scrollbar;
class c_xni_font;

class c_ctrl_memobox : public c_control
{
public:
    // Style word: character filters and the cursor blink.
    enum
    {
        STYLE_ALLCHARS = 1,
        STYLE_ALPHACHARS = 2,
        STYLE_NUMBERS = 4,
        STYLE_BLINK = 8
    };
    enum
    {
        PARKED = CTRL_GLYPH_PARKED,
        // Where the cursor waits while its row is out of view.
        CURSOR_AWAY = 1048,
        BLINK_MS = ctrl_text_cursor::BLINK_MS,
        // A page never gets more glyphs than this, whatever the size and font.
        MAX_GLYPHS = 8192
    };

    c_ctrl_memobox();
    ~c_ctrl_memobox() override;

    virtual void append_text(const QNVString& text);
    virtual void clear();
    virtual void set_scrollbar(c_ctrl_scrollbar* scrollbar);
    virtual void set_button(c_control* button);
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
    virtual void set_cursor_color(const NiColorA& color);
    virtual void set_fade(float alpha);
    virtual void set_key_sample(int index);
    virtual int get_line_count(int& count);
    virtual int get_first_row();
    virtual bool fits_width(const QNVString& text);
    virtual QNVString get_line_text(int line);
    virtual QNVString get_text();
    virtual void compute_rows();
    virtual void scroll_to(int row);
    virtual void rebuild_glyphs();
    virtual void layout_text();
    virtual void hide_cursor();
    virtual void place_cursor();
    virtual void release_glyphs();
    virtual void free_glyphs();
    virtual void position_glyphs();
    virtual void apply_colors();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void set_flags(int flags) override;
    void on_show() override;
    void on_mouse_down(int x, int y, int button) override;
    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    bool on_char(int character) override;
    c_control* on_focus(bool gained) override;
    void on_moved() override;
    void on_resized() override;
    void set_alpha(float alpha) override;
    void on_change(c_control* control) override;
    void update(int elapsed_ms) override;

    int get_style() const { return m_style; }
    int get_visible_rows() const { return m_visible_rows; }
    int get_glyph_count() const { return m_glyph_count; }
    c_xni_decal* get_glyph(int index) const { return m_glyphs.get(index); }
    c_xni_decal& get_cursor() { return m_cursor.decal(); }
    c_ctrl_scrollbar* get_scrollbar() const { return m_scrollbar; }
    c_control* get_button() const { return m_button; }
    edit_text& get_model() { return m_text; }
    bool is_readonly() const { return m_readonly != 0; }
    int get_cutoff() const { return m_cutoff; }
    int get_line_limit() const { return m_line_limit; }
    float get_cursor_alpha() const { return m_cursor.alpha(); }
    const NiColorA& get_text_color(bool focused) const { return focused ? m_focus_color : m_normal_color; }
    // The text a visible row shows (with the cut-off applied).
    QNVString shown_row_text(int row) const;

private:
    int row_height() const;
    // The last row the view may start at: the rows past one page.
    int last_first_row() const;
    void sync_scrollbar();
    void play_key_sample();
    NiColorA glyph_color() const;
    void walk_rows(bool full);

    c_ctrl_scrollbar* m_scrollbar = nullptr;
    c_control* m_button = nullptr;
    c_xni_font* m_font = nullptr;
    NiColorA m_normal_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_focus_color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_first_row = 0;
    int m_glyph_count = 0;
    int m_visible_rows = 0;
    edit_text m_text;
    int m_line_limit = 256;
    ctrl_decal_pool m_glyphs;
    ctrl_text_cursor m_cursor{NiColorA(0.6f, 0.6f, 0.6f, 0.5f)};
    int m_cutoff = 0;
    int m_style = STYLE_ALLCHARS | STYLE_BLINK;
    int m_key_sample = -1;
    unsigned char m_readonly = 0;
    unsigned char m_shift = 0;
};
