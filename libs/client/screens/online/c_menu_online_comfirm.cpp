/*
 * Turns the shared dialog's two buttons into modal results by comparing the clicked control with
 * the bound parts; a click on some other control sets no result.
 */
#include "libs/client/screens/online/c_menu_online_comfirm.h"

namespace
{
const menu_screen_start START = {"Menus/c_menu_online_comfirm", "data\\menus\\menu_online_comfirm.cml"};
} // namespace

c_menu_online_comfirm::c_menu_online_comfirm()
    : c_menu_online_dialog("c_menu_online_comfirm", START, true)
{
}

void c_menu_online_comfirm::on_click(c_control* control)
{
    if (control == m_parts.yes)
        set_modal_result(0);
    else if (control == m_parts.no)
        set_modal_result(1);
}

void c_menu_online_comfirm::set_texts(const QNVString& header, const QNVString& message)
{
    if (!is_loaded())
        return;
    m_parts.set_texts(header, message);
}
