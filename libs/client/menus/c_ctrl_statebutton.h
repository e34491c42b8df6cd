// c_ctrl_statebutton (script type "statebutton"): a button with a text label and a visual
// state (normal, selected, disabled) that a click toggles between normal and selected. Each
// visual state has its own face texture and may have a colour animation that plays, on the
// button's own clock, when the state is entered; clicks during it do not toggle.
//   <textures normal=n.tga selected=s.tga disabled=d.tga>
//   <anims <normal color=FFFFFF speed=300> <selected color=FF8000 speed=300> <disabled ...>>
#pragma once

#include "libs/client/menus/c_ctrl_button.h"

class c_ctrl_text;

class c_ctrl_statebutton : public c_ctrl_button
{
public:
    enum
    {
        VISUAL_NORMAL = 0,
        VISUAL_SELECTED,
        VISUAL_DISABLED,
        VISUAL_COUNT
    };

    c_ctrl_statebutton();
    ~c_ctrl_statebutton() override;

    virtual void set_textures(const QNVString& normal, const QNVString& selected, const QNVString& disabled);
    virtual void set_visual_state(int index);
    virtual void set_anim(int index, int duration_ms, const QNVString& color);
    virtual int get_visual_state();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void update(int elapsed_ms) override;
    void set_tint(float red, float green, float blue) override;
    void on_notify(c_control* control) override;
    void on_click(c_control* control) override;
    void on_double_click(c_control* control) override;
    void refresh() override;

    c_ctrl_text* get_label() const { return m_label; }
    bool is_state_animating() const { return m_animating != 0; }

private:
    struct state_anim
    {
        QNVString color;
        int duration = 0;
        unsigned char present = 0;
    };

    c_ctrl_text* m_label;
    unsigned char m_label_adopted = 0; // in the child list, freed with the children
    c_xni_texture* m_selected_texture = nullptr;
    c_xni_texture* m_disabled_texture = nullptr;
    int m_visual_state = VISUAL_NORMAL;
    unsigned char m_animating = 0;
    float m_animation_start = 0.0f;
    state_anim m_anims[VISUAL_COUNT];
};
