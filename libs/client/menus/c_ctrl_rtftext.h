// c_ctrl_rtftext (script type "rtftext"): one line of marked-up text that switches between
// ten fonts, ten colours and ten images. Commands are "$", a letter, a number and "$":
//   $cN$ colour N, $fN$ font N, $sN$ image N, $pN$ the pen to pixel N,
//   $a0$ the rest right-aligned, $a1$ the rest centred, $a2$ the next segment centred.
// "#" draws image 0 and moves 14 pixels; "+" and "-" take the metrics of "+" so signs line
// up; "~" is a gap as wide as a digit. Every character or image drawn takes one decal of a
// pool whose size is the script's "length". It takes no mouse.
//   <control type=rtftext ...  <color id=1 value=FF0000FF>  <font id=0 value=Font12b1s>
//     <image id=0 value=coin_16x16.tga width=12 height=12>  <text length=20 value="$c1$Price">>
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_decal_pool.h"
#include "libs/engine/core/math/NiColor.h"

class c_xni_font;
class c_xni_texture;

class c_ctrl_rtftext : public c_control
{
public:
    enum
    {
        ENTRIES = 10,
        PARKED = 2048,
        // How far "#" moves the pen, whatever image 0's width.
        COIN_ADVANCE = 14,
        // More decals than a line can show are not made, whatever a script's length.
        MAX_LENGTH = 1024
    };

    c_ctrl_rtftext();
    ~c_ctrl_rtftext() override;

    virtual void set_font_entry(int index, c_xni_font* font);
    virtual void set_color_entry(int index, float red, float green, float blue, float alpha);
    virtual void set_image_entry(int index, c_xni_texture* texture, int width, int height);
    virtual void set_markup(const QNVString& text);
    virtual void set_length(int count);
    virtual void create_decals();
    virtual void release_decals();
    virtual void layout_markup();
    // The letter after the "$" at position; position ends on the closing "$" (or on the
    // letter when none follows) and number is the text between them (0 without one).
    virtual char read_command(int& position, int& number);

    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    bool hit_test(int, int) override { return false; }
    void on_moved() override;
    void on_resized() override;

    const QNVString& get_markup() const { return m_markup; }
    int get_length() const { return m_length; }
    int get_decal_count() const { return m_decals.count(); }
    c_xni_decal* get_decal(int index) const { return m_decals.get(index); }
    // Decals the last layout drew with.
    int get_used_count() const { return m_used; }

private:
    struct image_entry
    {
        c_xni_texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    image_entry m_images[ENTRIES];
    c_xni_font* m_fonts[ENTRIES] = {};
    NiColorA m_colors[ENTRIES];
    ctrl_decal_pool m_decals;
    QNVString m_markup;
    int m_length = 0;
    int m_used = 0;
};
