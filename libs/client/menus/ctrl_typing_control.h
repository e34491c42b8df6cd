// ctrl_typing_control: what the typing controls share, between the control kind they draw
// on (Base) and the control itself (Derived): the bitmap font with one glyph decal per shown
// character, the blinking cursor, the style word (character filters and the blink bit), the
// key sample and the linked button that Enter presses; the handling of typed characters,
// editing keys, the focus and the blink; the glyphs and cursor filed one layer above the
// control, moved with it and released with it.
//
// Derived keeps its text model, layout and filters, and supplies (callable from here):
//   bool takes_input() const               typing, keys and the focus reach the text
//   bool type_char(unsigned char ch)       offers a character to the filters and types it;
//                                          false when no filter takes it
//   ctrl_edit_key_result edit_key(int key) any key but an Enter that presses the button
//   bool enter_breaks_line() const         Enter edits the text though a button is linked
//   void follow_cursor()                   after an edit, before the cursor is placed
//   void fit_text_width()                  the text model's width after a resize
//   void place_cursor(), layout_text(), position_glyphs(), apply_colors()
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decal_pool.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_glyphs.h"
#include "libs/client/menus/ctrl_keys.h"
#include "libs/client/menus/ctrl_links.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/ctrl_text_cursor.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/markup/QNVMLElement.h"

template <class Derived, class Base>
class ctrl_typing_control : public Base
{
public:
    // Style word: the character filters each control lists, and the cursor blink.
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
        BLINK_MS = ctrl_text_cursor::BLINK_MS
    };

    // The cursor colour until one is set; the script form of init also makes the cursor
    // decal in it (the full form in a light grey).
    explicit ctrl_typing_control(const NiColorA& cursor_color)
        : m_cursor(cursor_color)
        , m_script_shade(cursor_color)
    {
        this->m_flags |= c_control::FLAG_FOCUS_HOLDER | c_control::FLAG_TAB_STOP;
    }

    ~ctrl_typing_control() override
    {
        free_glyphs();
        m_cursor.release();
    }

    virtual void set_button(c_control* button) { m_button = button; }
    virtual void set_key_sample(int index) { m_key_sample = index; }
    // The cursor colour; its alpha is the alpha of a lit blink.
    virtual void set_cursor_color(const NiColorA& color)
    {
        m_cursor.set_color(color);
        self().apply_colors();
    }
    virtual void hide_cursor() { m_cursor.park(); }
    virtual void release_glyphs() { m_glyphs.release(*this); }
    virtual void free_glyphs() { release_glyphs(); }

    int init(c_control* parent, int x, int y, int width, int height, int id) override
    {
        const int result = Base::init(parent, x, y, width, height, id);
        m_cursor.init(NiColorA(0.8f, 0.8f, 0.8f, 0.5f));
        return result;
    }

    int init(c_control* parent) override
    {
        const int result = Base::init(parent);
        m_cursor.init(m_script_shade);
        return result;
    }

    bool release(bool force) override
    {
        if (!force && !this->is_initialized())
            return false;
        this->hide(); // the decals leave the window's draw lists before they go
        Base::release(force);
        free_glyphs();
        m_cursor.release();
        this->set_uninitialized();
        return true;
    }

    // The style word is replaced.
    void set_flags(int flags) override { m_style = flags; }

    void show() override
    {
        if (this->m_shown || !this->m_visible)
            return;
        Base::show();
        // One layer above the control's own.
        m_glyphs.file(*this, this->m_layer - 1);
        m_cursor.file(*this, this->m_layer - 1);
    }

    void hide() override
    {
        if (this->m_shown)
        {
            m_glyphs.unfile(*this);
            m_cursor.unfile(*this);
        }
        Base::hide();
    }

    void on_show() override
    {
        Base::on_show();
        m_cursor.restart_blink();
    }

    void on_moved() override
    {
        Base::on_moved();
        self().position_glyphs();
        self().place_cursor();
    }

    void on_resized() override
    {
        Base::on_resized();
        self().fit_text_width();
        self().position_glyphs();
        self().place_cursor();
    }

    void update(int elapsed_ms) override
    {
        Base::update(elapsed_ms);
        if (this->m_has_focus && (m_style & STYLE_BLINK))
            m_cursor.blink(elapsed_ms);
    }

    // A character code 0..255 is typed once, by the first filter of the style that takes
    // it; the key sample and the change follow also when the text model refused it.
    bool on_char(int character) override
    {
        if (!self().takes_input())
            return false;
        if (character < 0 || character > 255)
            return true;
        if (self().type_char(static_cast<unsigned char>(character)))
        {
            self().follow_cursor();
            self().place_cursor();
            self().layout_text();
            play_key_sample();
            this->on_change(this);
        }
        return true;
    }

    // Enter presses the linked button (through the base forwarding: only an enabled button
    // reaches the window); every key then places the cursor and lays the text out again.
    bool on_key_down(int key) override
    {
        if (!self().takes_input())
            return false;
        if (key == CTRL_KEY_ENTER && m_button && !self().enter_breaks_line())
            this->on_click(m_button);
        else if (self().edit_key(key) == CTRL_EDIT_CHANGED)
        {
            this->on_change(this);
            play_key_sample();
        }
        self().follow_cursor();
        self().place_cursor();
        self().layout_text();
        return true;
    }

    // Gaining the focus starts a dark cursor at its place, losing it hides the cursor.
    c_control* on_focus(bool gained) override
    {
        c_control* answer = Base::on_focus(gained);
        if (!self().takes_input())
            return answer;
        if (gained)
        {
            m_cursor.darken();
            self().place_cursor();
        }
        else
            hide_cursor();
        this->on_focus_change(this);
        self().apply_colors();
        return this;
    }

    int get_style() const { return m_style; }
    c_xni_decal* get_glyph(int index) const { return m_glyphs.get(index); }
    c_xni_decal& get_cursor() { return m_cursor.decal(); }
    c_control* get_button() const { return m_button; }
    const NiColorA& get_cursor_color() const { return m_cursor.color(); }
    float get_cursor_alpha() const { return m_cursor.alpha(); }

protected:
    // The script's <cursor color=.. blink=..> (blink on by default; with blink_needs_element
    // only when the element is there) and <button id=..>, a control earlier in the script.
    void load_cursor_and_button(const QNVMLElement& element, bool blink_needs_element)
    {
        set_cursor_color(parse_rgba_color(element.AttributeValue("cursor:color", "9999997F")));
        if ((!blink_needs_element || element.FindChild("cursor")) &&
            element.AttributeInt("cursor:blink", 1) != 0)
            m_style |= STYLE_BLINK;
        if (c_control* button = ctrl_linked_control(*this, element, "button:id"))
            set_button(button);
    }

    void play_key_sample()
    {
        if (this->m_enabled)
            ctrl_play_sample(this->get_context(), m_key_sample);
    }

    // Lays out (full) or only moves the glyphs from index used on, one per character of a
    // row of count characters starting at (x, y), while glyphs last; char_at(i) is the
    // character shown at i. Answers the first glyph left over.
    template <class CharAt>
    int walk_glyph_row(int used, int count, CharAt char_at, int x, int y, bool full)
    {
        const ctrl_context& context = this->get_context();
        const float scale_x = context.scale_x;
        const int height = ctrl_font_row_height(m_font, context.scale_y);
        for (int i = 0; i < count && used < m_glyphs.count(); ++i, ++used)
        {
            c_xni_decal& glyph = *m_glyphs.get(used);
            const unsigned char ch = char_at(i);
            if (full)
            {
                x = ctrl_lay_glyph(glyph, *m_font, ch, x, y, scale_x, height);
                glyph.upload();
            }
            else
                x = ctrl_move_glyph(glyph, *m_font, ch, x, y);
        }
        return used;
    }

    // The glyphs from index from on show nothing, out of sight.
    void park_glyphs(int from)
    {
        for (int i = from; i < m_glyphs.count(); ++i)
            ctrl_park_glyph(*m_glyphs.get(i), *m_font);
    }

    // Every glyph in the colour, without the cursor.
    void color_glyphs(const NiColorA& color)
    {
        for (int i = 0; i < m_glyphs.count(); ++i)
            ctrl_color_decal(*m_glyphs.get(i), color);
    }

    // Every glyph in the colour, the cursor in its own at the blink's alpha.
    void paint_glyphs(const NiColorA& color)
    {
        color_glyphs(color);
        m_cursor.apply_colors();
    }

    c_control* m_button = nullptr;
    c_xni_font* m_font = nullptr;
    ctrl_decal_pool m_glyphs;
    ctrl_text_cursor m_cursor;
    int m_style = STYLE_ALLCHARS | STYLE_BLINK;
    int m_key_sample = -1;

private:
    Derived& self() { return static_cast<Derived&>(*this); }

    const NiColorA m_script_shade;
};
