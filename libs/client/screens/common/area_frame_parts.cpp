#include "libs/client/screens/common/area_frame_parts.h"

#include "libs/client/menus/c_control.h"

QNVString slide_track(int from, int to, int ms)
{
    return QNVString::Format("a: %d, %d, %d, 0", from, to, ms);
}

void start_slide(c_control* control, bool horizontal, int from, int to, int ms)
{
    const QNVString track = slide_track(from, to, ms);
    control->start_animation(horizontal ? track.c_str() : nullptr, horizontal ? nullptr : track.c_str(), nullptr,
                             nullptr);
}

void input_switch::set(bool enabled)
{
    if (m_enabled == enabled)
        return;
    for (c_control* control : m_controls)
        control->set_enabled(enabled);
    m_enabled = enabled;
}
