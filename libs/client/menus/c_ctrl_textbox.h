// c_ctrl_textbox (script type "textbox"): a long, scrolling, word-wrapped text of many lines
// (a chat, a log, news). Added paragraphs are wrapped to the control's width into a bounded
// line store that drops its oldest lines. Each line has a style (0..9) choosing one of ten
// colours; bytes 1..9 in the text switch colours inline (1 returns to the lines' own styles).
// A linked scroll bar scrolls by lines; autoscroll keeps the newest line in view while the
// view is at the bottom. With word clicks, the word under the mouse is offered to the window
// (on_word_hover) and a click on it is reported (on_click; read it with get_word).
//   <control type=textbox ...
//     <text font=Font12b1s lines=30 chars=0 value="" color=FFFFFFFF emptyheight=0 wordclicks=0>
//     <scrollbar id=5 autoscroll=1>  <samples highlight=OVER pressed=DOWN>
//     <color id=1 value=FF0000FF>  <color id=2 value=00FF00FF>>
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_decal_pool.h"
#include "libs/client/menus/ctrl_glyphs.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/editing/text_line_store.h"

class c_ctrl_scrollbar;
class c_xni_font;

class c_ctrl_textbox : public c_control
{
public:
    enum
    {
        STYLE_COUNT = 10,
        PARKED = CTRL_GLYPH_PARKED,
        // A page never gets more glyphs than this, whatever the size, font and script.
        MAX_GLYPHS = 8192
    };

    c_ctrl_textbox();
    ~c_ctrl_textbox() override;

    virtual void begin_update();
    virtual void end_update(bool force);
    virtual void set_text(const QNVString& text, int style, int offset);
    virtual int add_text(const QNVString& text, int style, int offset);
    virtual void set_line_style(int line, int style);
    virtual void clear();
    virtual void set_scrollbar(c_ctrl_scrollbar* scrollbar, bool autoscroll);
    virtual void set_font(c_xni_font* font);
    virtual void set_line_limits(int max_lines, int chars_per_line);
    virtual void set_style_color(int index, const NiColorA& color);
    virtual void set_empty_height(int pixels);
    virtual void set_word_clicks(bool on);
    virtual void set_samples(int pressed, int highlight);
    virtual int get_line_count();
    virtual bool is_word_hovered();
    virtual QNVString get_word();
    virtual void update_metrics();
    virtual void scroll_to_line(int line);
    virtual void rebuild_glyphs();
    virtual void layout_glyphs();
    virtual void release_glyphs();
    virtual void destroy_glyphs();
    virtual void place_glyphs();
    virtual void color_glyphs();

    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void on_mouse_move(int x, int y) override;
    void on_click(c_control* control) override;
    void on_change(c_control* control) override;
    void on_moved() override;
    void on_resized() override;
    void set_alpha(float alpha) override;

    int get_first_line() const { return m_first_line; }
    int get_visible_lines() const { return m_visible_lines; }
    int get_glyph_count() const { return m_glyph_count; }
    c_xni_decal* get_glyph(int index) const { return m_glyphs.get(index); }
    c_ctrl_scrollbar* get_scrollbar() const { return m_scrollbar; }
    bool get_autoscroll() const { return m_autoscroll; }
    const NiColorA& get_style_color(int index) const { return m_colors[index]; }
    text_line_store& get_store() { return m_lines; }
    // The pixel height of one line; the same for drawing, placing and finding a word.
    int line_height() const;

private:
    enum walk_mode
    {
        WALK_LAYOUT,
        WALK_PLACE,
        WALK_COLOR,
        WALK_ALPHA
    };
    void walk(walk_mode mode, float alpha);
    const NiColorA& style_color(int style) const;

    c_ctrl_scrollbar* m_scrollbar = nullptr;
    c_xni_font* m_font = nullptr;
    NiColorA m_colors[STYLE_COUNT];
    int m_pressed_sample = -1;
    int m_highlight_sample = -1;
    int m_first_line = 0;
    int m_glyph_count = 0;
    int m_visible_lines = 0;
    int m_chars_per_line = 0;
    int m_empty_height = 0;
    text_line_store m_lines;
    ctrl_decal_pool m_glyphs;
    bool m_autoscroll = false;
    bool m_updating = true;
    bool m_was_at_bottom = false;
    bool m_word_clicks = false;
    bool m_word_hovered = false;
    QNVString m_word;
    QNVString m_previous_word;
};
