/*
 * Stretches two rule lines beside a tab: with left at 10, a tab at 100 of width 80 and right_end
 * 400, left gets width 93 and right starts at 180 with width 220.
 */
#include "libs/client/screens/common/tab_underline.h"

#include "libs/client/menus/c_control.h"

void place_tab_underline(c_control* left, c_control* right, const c_control* tab, int right_end)
{
    if (!left || !right || !tab)
        return;
    left->set_size(tab->get_x() - left->get_x() + 3, 3);
    right->set_position(tab->get_x() + tab->get_width(), right->get_y());
    right->set_size(right_end - tab->get_width() - tab->get_x(), 3);
}
