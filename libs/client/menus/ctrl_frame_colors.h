// Reading the script's <border color=.. focuscolor=..> and <background color=.. focuscolor=..>
// of a control that draws its frame and background in a plain and a focused colour each
// (set_border_colors and set_background_colors taking the plain colour first).
#pragma once

#include "libs/client/menus/ctrl_color.h"
#include "libs/foundation/markup/QNVMLElement.h"

template <class Control>
void ctrl_load_frame_colors(Control& control, const QNVMLElement& element)
{
    if (const QNVMLElement* border = element.FindChild("border"))
        control.set_border_colors(parse_rgba_color(border->AttributeValue("color", "000000BF")),
                                  parse_rgba_color(border->AttributeValue("focuscolor", "000000FF")));
    if (const QNVMLElement* background = element.FindChild("background"))
        control.set_background_colors(parse_rgba_color(background->AttributeValue("color", "4CCC4C66")),
                                      parse_rgba_color(background->AttributeValue("focuscolor", "4C994C66")));
}
