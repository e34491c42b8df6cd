// area_frame_parts: what the frames of the areas share: the slide track of their bars, panels
// and side buttons, the club hub's and the lobby's frame slides, and the world and account
// frames' input controls switched on and off together (once per change).
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <initializer_list>
#include <utility>
#include <vector>

class c_control;
class c_ctrl_wipe;

// "a: from, to, ms, 0": a slide along one axis; -1 stands for the control's own place.
QNVString slide_track(int from, int to, int ms);
// Starts the slide on the x axis or the y axis of the control.
void start_slide(c_control* control, bool horizontal, int from, int to, int ms);

// The club hub's and the lobby's frame: opening, the column of buttons in from the left one
// after another, the top bar down from above, the side panels in from the left and the wipe
// off the sub-screens; closing, all of it back at once and the wipe on.
void slide_hub_frame(c_control* const* buttons, int count, c_control* top_bar, std::initializer_list<c_control*> sides,
                     c_ctrl_wipe* wipe, bool opening);

class input_switch
{
public:
    void set_controls(std::vector<c_control*> controls) { m_controls = std::move(controls); }
    // Every control enabled or disabled; nothing when they already are.
    void set(bool enabled);
    bool is_enabled() const { return m_enabled; }

private:
    std::vector<c_control*> m_controls;
    bool m_enabled = true;
};
