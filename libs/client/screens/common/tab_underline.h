// tab_underline: the rule lines beside a chosen tab: the left line reaches from its own x to
// just under the tab's left edge, the right one starts at the tab's right edge and runs to a
// right end; both 3 units high. The lines and the tab share a parent (x in its units).
#pragma once

class c_control;

void place_tab_underline(c_control* left, c_control* right, const c_control* tab, int right_end);
