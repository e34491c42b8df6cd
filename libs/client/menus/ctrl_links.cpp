/*
 * Resolves the controls a script element names by id and sets up linked scroll bars. A scroll bar
 * lookup adds a type check to the general one, so an id that belongs to another kind of control
 * gives null.
 */
#include "libs/client/menus/ctrl_links.h"

#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_control* ctrl_linked_control(const c_control& owner, const QNVMLElement& element, const char* attribute)
{
    const int id = element.AttributeInt(attribute, -1);
    c_ctrl_window* window = owner.get_window();
    return id != -1 && window ? window->find_control(id, true) : nullptr;
}

c_ctrl_scrollbar* ctrl_linked_scrollbar(const c_control& owner, const QNVMLElement& element)
{
    return dynamic_cast<c_ctrl_scrollbar*>(ctrl_linked_control(owner, element, "scrollbar:id"));
}

void ctrl_listen_to_scrollbar(c_ctrl_scrollbar& scrollbar, c_control& listener)
{
    scrollbar.set_range(0, 0, 0);
    scrollbar.set_listener(&listener);
    scrollbar.set_flags(0);
}

void ctrl_show_rows(c_ctrl_scrollbar* scrollbar, int rows, int visible, int first)
{
    if (!scrollbar)
        return;
    // The range goes first, so that the value is set against the new row count.
    scrollbar->set_range(0, rows, visible);
    scrollbar->set_value(first, false);
}
