// c_ctrl_textbutton (script type "textbutton"): a push button with a text label, whose
// colour follows the button's state, and an optional icon.
//   <text font=Font12b1s value="Play" align=CENTER>  (the label's attributes)
//   <textcolors normal=000000D7 highlight=000000FF pressed=000000FF disabled=000000FF>
//   <icon file=icon.tga left=4 top=4 width=16 height=16>
#pragma once

#include "libs/client/menus/c_ctrl_labelbutton.h"

class c_ctrl_textbutton : public c_ctrl_labelbutton
{
public:
    c_ctrl_textbutton();

    virtual void set_text(const QNVString& text);

    void show() override;
    void refresh() override;

    const NiColorA& get_text_color(int state) const { return m_text_colors[state]; }
};
