// What the text button and the tab button share: a push button with a text label whose
// colour follows the button's state, and an optional icon.
//   <text font=Font12b1s value="Play" align=CENTER>  (the label's attributes)
//   <textcolors normal=000000D7 highlight=000000FF pressed=000000FF disabled=000000FF>
//   <icon file=icon.tga left=4 top=4 width=16 height=16>
#pragma once

#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/ctrl_icon.h"

class c_ctrl_text;

class c_ctrl_labelbutton : public c_ctrl_button
{
public:
    ~c_ctrl_labelbutton() override;

    virtual void set_icon(c_xni_texture* texture, int left, int top, int width, int height);
    virtual void set_text_colors(const NiColorA& normal, const NiColorA& highlight, const NiColorA& pressed,
                                 const NiColorA& disabled);
    virtual void place_icon();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void hide() override;
    void on_moved() override;
    void on_resized() override;

    c_ctrl_text* get_label() const { return m_label; }
    ctrl_icon& get_icon() { return m_icon; }

protected:
    // The label's colour while disabled differs between the kinds; a label that fills the
    // button is sized to it when loaded.
    c_ctrl_labelbutton(const NiColorA& disabled_text, bool label_fills_button);

    c_ctrl_text* m_label;
    unsigned char m_label_adopted = 0; // in the child list, freed with the children
    unsigned char m_label_fills_button;
    ctrl_icon m_icon;
    NiColorA m_text_colors[4];
};
