// c_ctrl_checkbox (script type "checkbox"): a button with a checked flag that a click
// toggles, showing a normal, selected or disabled texture and an optional icon. Boxes that
// cannot be unselected and whose group is their parent's id form a radio group: checking
// one unchecks its siblings.
//   <control type=checkbox canunselect=0 group=20 ...
//     <textures normal=off.tga selected=on.tga disabled=grey.tga>
//     <icon file=icon.tga left=2 top=2 width=16 height=16>
#pragma once

#include "libs/client/menus/c_ctrl_button.h"
#include "libs/client/menus/ctrl_icon.h"

class c_ctrl_checkbox : public c_ctrl_button
{
public:
    c_ctrl_checkbox();
    ~c_ctrl_checkbox() override;

    virtual void set_textures(c_xni_texture* normal, c_xni_texture* selected, c_xni_texture* disabled);
    virtual void set_icon(c_xni_texture* texture, int left, int top, int width, int height);
    virtual void set_can_unselect(bool on);
    virtual void set_checked(bool checked, bool notify_group);
    virtual void set_group(int group);
    virtual void place_icon();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void on_mouse_enter(c_control* control, int x, int y) override;
    void on_mouse_leave(c_control* control, int x, int y) override;
    void on_moved() override;
    void on_resized() override;
    void on_click(c_control* control) override;
    void on_double_click(c_control* control) override;
    void refresh() override;

    bool is_checked() const { return m_checked != 0; }
    bool get_can_unselect() const { return m_can_unselect != 0; }
    int get_group() const { return m_group; }
    ctrl_icon& get_icon() { return m_icon; }

private:
    // Unchecks the other boxes of a radio group.
    void apply_group_rule();

    unsigned char m_checked = 0;
    ctrl_icon m_icon;
    c_xni_texture* m_selected_texture = nullptr;
    c_xni_texture* m_disabled_texture = nullptr;
    unsigned char m_can_unselect = 1;
    int m_group = -1;
};
