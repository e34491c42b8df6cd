// c_ctrl_tabbutton (script type "tabbutton"): the tab of a tabbed page: a button with a text
// label and an optional icon, a selected flag the screen sets for the active tab, and a face
// trimmed so that the selected tab reaches further towards the page than the others. A
// selected tab plays no samples.
//   <control type=tabbutton place=TOP ...
//     <textures normal=tab.tga pressed=tab_on.tga disabled=tab_off.tga>
//     <textcolors normal=000000D7 highlight=000000FF pressed=000000FF disabled=000000FF>
//     <icon file=icon.tga left=4 top=4 width=16 height=16>  <states selected=1>
#pragma once

#include "libs/client/menus/c_ctrl_labelbutton.h"

class c_ctrl_tabbutton : public c_ctrl_labelbutton
{
public:
    enum
    {
        PLACE_TOP = 0,
        PLACE_OTHER = 1
    };

    c_ctrl_tabbutton();

    virtual void set_textures(const QNVString& normal, const QNVString& pressed, const QNVString& disabled);
    virtual void set_selected(bool selected);
    virtual void set_place(const QNVString& place);

    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void on_mouse_leave(c_control* control, int x, int y) override;
    void refresh() override;

    bool is_selected() const { return m_selected != 0; }
    int get_place() const { return m_place; }

private:
    unsigned char m_selected = 0;
    c_xni_texture* m_pressed_texture = nullptr;
    c_xni_texture* m_disabled_texture = nullptr; // kept; a disabled tab shows the normal texture
    int m_place = PLACE_TOP;
};
