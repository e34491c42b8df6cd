// c_ctrl_tabbutton (script type "tabbutton"): the tab of a tabbed page: a button with a text
// label and an optional icon, a selected flag the screen sets for the active tab, and a face
// trimmed so that the selected tab reaches further towards the page than the others. A
// selected tab plays no samples.
//   <control type=tabbutton place=TOP ...
//     <textures normal=tab.tga pressed=tab_on.tga disabled=tab_off.tga>
//     <textcolors normal=000000D7 highlight=000000FF pressed=000000FF disabled=000000FF>
//     <icon file=icon.tga left=4 top=4 width=16 height=16>  <states selected=1>
#pragma once

#include "Sources/Client/Engines/Menus/c_ctrl_button.h"
#include "Sources/Client/Engines/Menus/ctrl_icon.h"

class c_ctrl_text;

class c_ctrl_tabbutton : public c_ctrl_button
{
public:
    enum
    {
        PLACE_TOP = 0,
        PLACE_OTHER = 1
    };

    c_ctrl_tabbutton();
    ~c_ctrl_tabbutton() override;

    virtual void set_textures(const QNVString& normal, const QNVString& pressed, const QNVString& disabled);
    virtual void set_icon(c_xni_texture* texture, int left, int top, int width, int height);
    virtual void set_text_colors(const NiColorA& normal, const NiColorA& highlight, const NiColorA& pressed,
                                 const NiColorA& disabled);
    virtual void set_selected(bool selected);
    virtual void set_place(const QNVString& place);
    virtual void place_icon();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void on_mouse_leave(c_control* control, int x, int y) override;
    void on_moved() override;
    void on_resized() override;
    void refresh() override;

    c_ctrl_text* get_label() const { return m_label; }
    bool is_selected() const { return m_selected != 0; }
    int get_place() const { return m_place; }
    ctrl_icon& get_icon() { return m_icon; }

private:
    c_ctrl_text* m_label;
    unsigned char m_label_adopted = 0; // in the child list, freed with the children
    unsigned char m_selected = 0;
    ctrl_icon m_icon;
    NiColorA m_text_colors[4];
    c_xni_texture* m_pressed_texture = nullptr;
    c_xni_texture* m_disabled_texture = nullptr; // kept; a disabled tab shows the normal texture
    int m_place = PLACE_TOP;
};
