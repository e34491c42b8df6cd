// c_ctrl_selectionbox (script type "selectionbox"): shows one text out of a list of choices
// and steps through them with a left and a right button or the Left and Right keys, wrapping
// around at both ends. It is a panel whose frame and background lie between the two buttons;
// its text, border and background colours change with the keyboard focus.
//   <text color=FFFFFFBF focuscolor=FFFFFFFF font=Font12b1s>  <border color=... focuscolor=...>
//   <background color=... focuscolor=...>  <buttons left=left.tga right=right.tga>
#pragma once

#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/foundation/text/QNVStringList.h"

class c_ctrl_button;
class c_ctrl_text;

class c_ctrl_selectionbox : public c_ctrl_panel
{
public:
    enum
    {
        ID_LEFT = -204,
        ID_RIGHT = -205,
        KEY_LEFT = 37,
        KEY_RIGHT = 39
    };

    c_ctrl_selectionbox();
    ~c_ctrl_selectionbox() override;

    virtual void clear_choices(bool notify);
    virtual void add_choice(const QNVString& text, bool notify);
    virtual void remove_choice(int index, bool notify);
    virtual void select_next();
    virtual void select_previous();
    virtual void select_choice(int index, bool notify);
    virtual void set_text_colors(const NiColorA& color, const NiColorA& focus);
    virtual void set_background_colors(const NiColorA& color, const NiColorA& focus);
    virtual void set_border_colors(const NiColorA& color, const NiColorA& focus);
    virtual void place_buttons();
    virtual void update_colors();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    bool on_key_down(int key) override;
    c_control* on_focus(bool gained) override;
    void on_moved() override;
    void on_resized() override;
    void on_click(c_control* control) override;
    void recalc_screen_rect() override;

    int get_selected() const { return m_selected; }
    const QNVStringList& get_choices() const { return m_choices; }
    c_ctrl_text* get_text_control() const { return m_text; }
    c_ctrl_button* get_left_button() const { return m_left; }
    c_ctrl_button* get_right_button() const { return m_right; }

private:
    void show_choice(int index);

    int m_selected = -1;
    c_ctrl_text* m_text;
    c_ctrl_button* m_left;
    c_ctrl_button* m_right;
    unsigned char m_children_adopted = 0; // in the child list, freed with the children
    QNVStringList m_choices;
    NiColorA m_text_color{1.0f, 1.0f, 1.0f, 0.75f};
    NiColorA m_text_focus_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_background_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_background_focus_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_border_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_border_focus_color{1.0f, 1.0f, 1.0f, 1.0f};
};
