// ctrl_step_buttons: the two arrow buttons of a control that steps back and forth (the scroll
// bar's up and down, the selection box's left and right): square children of the control
// with ids of their own, repeating while held, one at each end of the control: top and
// bottom of a vertical one, left and right of a horizontal one. Made with the control; once
// initialised they are its children and go with its child list.
#pragma once

class QNVMLElement;
class QNVString;
class c_control;
class c_ctrl_button;
class c_settings_manager;
class c_sound_manager;

class ctrl_step_buttons
{
public:
    enum axis
    {
        VERTICAL,  // square as the control is wide
        HORIZONTAL // square as the control is high
    };
    // What a click of a control means.
    enum step
    {
        STEP_NONE = 0,
        STEP_BACK = -1,
        STEP_FORWARD = 1
    };

    ctrl_step_buttons(axis along, int back_id, int forward_id);
    ~ctrl_step_buttons();
    ctrl_step_buttons(const ctrl_step_buttons&) = delete;
    ctrl_step_buttons& operator=(const ctrl_step_buttons&) = delete;

    // Children of the owner at (0, 0), square in the owner's side, with their ids.
    void init(c_control& owner);
    // The script form: the buttons take their place and ids when they load.
    void init_children(c_control& owner);
    // The owner's release freed them with its children.
    void forget();
    // Each button reads the owner's element, repeats every 100 ms after the first 500 ms,
    // and takes its id.
    void load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings);
    // Textures from the pool, by file name.
    void set_textures(const QNVString& back_file, const QNVString& forward_file);
    // Square in the owner's side.
    void fit(const c_control& owner);
    // The back button at the owner's start, the forward one at its end.
    void place(const c_control& owner);
    // Which way a click of the control steps: by the id of one of the buttons.
    step step_of(const c_control* control) const;

    c_ctrl_button* back() const { return m_back; }
    c_ctrl_button* forward() const { return m_forward; }

private:
    int side(const c_control& owner) const;

    axis m_axis;
    int m_back_id;
    int m_forward_id;
    c_ctrl_button* m_back;
    c_ctrl_button* m_forward;
    bool m_adopted = false; // in the owner's child list, freed with the children
};
