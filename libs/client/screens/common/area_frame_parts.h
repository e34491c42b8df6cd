// area_frame_parts: what the frames of the areas share: the slide track of their bars, panels
// and side buttons, the slides of the hubs' frames (club hub, lobby, trade), and input
// controls switched on and off together (once per change).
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
// A hub's frame opening or closing: the side buttons in from the left, button i after
// 200 + 20 i ms (out together in 200 ms), the 64-high top bar down (up) in 400 ms, the
// 256-wide side panels in (out) in 200 ms; the wipe off on opening, on on closing.
void slide_hub_frame(bool opening, c_control* const* buttons, int button_count, c_control* top_bar,
                     std::initializer_list<c_control*> side_panels, c_ctrl_wipe* wipe);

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
