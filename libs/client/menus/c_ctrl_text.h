// c_ctrl_text (script type "text"): one line of text in a bitmap font, one decal per glyph.
// The text is a literal or a language-table text (section and key); six alignments place it
// inside the control; it can show stars for passwords, blink between two colours and is cut
// to the control's width with "...". Its glyph count is the "length", or else the first
// text's length, grown to any longer text shown later.
//   <text font=Font12b1s value="Play" color=FFFFFFE5 align=CENTER left=0 top=0 length=0
//         secure=0 section=main key=play>  <blink color=FF0000FF speed=500 on=1>
// A text never takes the mouse.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_blink.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_decal;
class c_xni_font;

class c_ctrl_text : public c_control
{
public:
    enum
    {
        ALIGN_CENTER = 0,
        ALIGN_TOPLEFT,
        ALIGN_CENTERTOP,
        ALIGN_CENTERLEFT,
        ALIGN_CENTERBOTTOM,
        ALIGN_TOPRIGHT
    };
    // Where unused glyphs wait, off the screen.
    enum
    {
        PARKED = 2048
    };

    c_ctrl_text();
    ~c_ctrl_text() override;

    virtual void set_font(c_xni_font* font);
    virtual void set_text_color(const NiColorA& color);
    virtual void set_text_from(const QNVString& section, const QNVString& key, const QNVString& value,
                               c_settings_manager* settings);
    virtual void set_text(const QNVString& text);
    virtual void set_secure(int secure);
    virtual void set_align(int mode, int x_offset, int y_offset);
    virtual void set_length(int count);
    virtual void set_blink(bool on);
    virtual void set_blink_speed(int ms);
    virtual void set_blink_color(const NiColorA& color);
    virtual QNVString get_text();
    virtual c_xni_font* get_font();
    virtual void rebuild_glyphs();
    virtual void release_glyphs();
    virtual void layout_glyphs();
    virtual void place_glyphs();
    virtual void color_glyphs();

    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    bool hit_test(int, int) override { return false; }
    void set_color(float alpha) override;
    void on_moved() override;
    void on_resized() override;
    void set_alpha(float alpha) override;
    void update(int elapsed_ms) override;

    int get_glyph_count() const { return m_glyph_count; }
    c_xni_decal* get_glyph(int index) const;
    int get_text_width() const { return m_text_width; }
    int get_text_height() const { return m_text_height; }
    int get_align() const { return m_align; }
    const NiColorA& get_text_color() const { return m_colors[0]; }
    const QNVString& get_source_text() const { return m_source; }

private:
    unsigned char shown_char(int index) const;
    void file_glyphs();

    int m_x_offset = 0;
    int m_y_offset = 0;
    int m_text_width = 1;
    int m_text_height = 1;
    c_xni_font* m_font = nullptr;
    NiColorA m_colors[2] = {{1.0f, 1.0f, 1.0f, 0.9f}, {1.0f, 1.0f, 1.0f, 0.9f}};
    QNVList* m_glyphs;
    QNVString m_shown_text;
    QNVString m_source;
    int m_align = ALIGN_TOPLEFT;
    int m_glyph_count = 0;
    int m_secure = 0;
    int m_blink_state = 0;
    int m_blink_on = 0;
    ctrl_blink_clock m_blink_clock;
    int m_blink_speed = 110;
    // The glyph count given by "length" (0: the count follows the text).
    int m_fixed_length = 0;
    // The layer the glyphs are filed in while shown; -1 when not filed.
    int m_filed_layer = -1;
};
