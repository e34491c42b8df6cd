// area_frame_parts: what the frames of the world and the account area share: the slide track
// of their bars, panels and side buttons, and their input controls switched on and off
// together (once per change).
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <utility>
#include <vector>

class c_control;

// "a: from, to, ms, 0": a slide along one axis; -1 stands for the control's own place.
QNVString slide_track(int from, int to, int ms);
// Starts the slide on the x axis or the y axis of the control.
void start_slide(c_control* control, bool horizontal, int from, int to, int ms);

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
