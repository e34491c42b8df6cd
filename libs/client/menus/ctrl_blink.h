// What the blinking controls share: the clock that says when a blink turns, and reading the
// script's <blink color=.. speed=.. on=..> of a control that blinks between its own colours
// and a blink colour.
#pragma once

#include "libs/client/menus/ctrl_color.h"
#include "libs/foundation/markup/QNVMLElement.h"

class ctrl_blink_clock
{
public:
    // Whether the blink turns at this time: a period has passed since the last turn, or the
    // clock went back. A turn is remembered.
    bool turns(int elapsed_ms, int period_ms)
    {
        const int since = elapsed_ms - m_last;
        if (since < period_ms && since >= 0)
            return false;
        m_last = elapsed_ms;
        return true;
    }
    // Counts again from 0.
    void restart() { m_last = 0; }

private:
    int m_last = 0;
};

template <class Control>
void ctrl_load_blink(Control& control, const QNVMLElement& element)
{
    const QNVMLElement* blink = element.FindChild("blink");
    if (!blink)
        return;
    control.set_blink_color(parse_rgba_color(blink->AttributeValue("color", "FFFFFFE5")));
    control.set_blink_speed(blink->AttributeInt("speed", 0));
    control.set_blink(blink->AttributeInt("on", 0) != 0);
}
