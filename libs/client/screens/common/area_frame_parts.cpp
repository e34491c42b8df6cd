/*
 * Starts the slides of bars, panels and buttons as animation track strings, and switches groups of
 * controls on or off.
 */
#include "libs/client/screens/common/area_frame_parts.h"

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/c_ctrl_wipe.h"

QNVString slide_track(int from, int to, int ms)
{
    // The values -256, -1 and 200 give "a: -256, -1, 200, 0".
    return QNVString::Format("a: %d, %d, %d, 0", from, to, ms);
}

void start_slide(c_control* control, bool horizontal, int from, int to, int ms)
{
    const QNVString track = slide_track(from, to, ms);
    // Only the track of the chosen axis is passed, the other one is null. The string is local, so
    // its pointer is valid just for this call.
    control->start_animation(horizontal ? track.c_str() : nullptr, horizontal ? nullptr : track.c_str(), nullptr,
                             nullptr);
}

void slide_hub_frame(bool opening, c_control* const* buttons, int button_count, c_control* top_bar,
                     std::initializer_list<c_control*> side_panels, c_ctrl_wipe* wipe)
{
    for (int i = 0; i < button_count; ++i)
    {
        int width = 0;
        int height = 0;
        buttons[i]->get_size(width, height);
        // Each button starts its own width to the left: the third one (i = 2), 180 wide, slides
        // from -180 to -1 in 240 ms.
        if (opening)
            start_slide(buttons[i], true, -width, -1, 200 + 20 * i);
        else
            start_slide(buttons[i], true, -1, -width, 200);
    }
    start_slide(top_bar, false, opening ? -64 : 0, opening ? 0 : -64, 400);
    for (c_control* side : side_panels)
        start_slide(side, true, opening ? -256 : -1, opening ? -1 : -256, 200);
    if (opening)
        wipe->wipe_off();
    else
        wipe->wipe_on();
}

void input_switch::set(bool enabled)
{
    // The flag starts as true, so a first set(true) touches no control; controls given to
    // set_controls are expected to match the flag.
    if (m_enabled == enabled)
        return;
    for (c_control* control : m_controls)
        control->set_enabled(enabled);
    m_enabled = enabled;
}
