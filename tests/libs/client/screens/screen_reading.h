// Reading what a screen shows: the text of a text control or a text box (lines joined, runs
// of white space as one space), and the cell of a list view's row.
#pragma once

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"

#include <string>

inline std::string one_spaced(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        const bool space = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

inline std::string shown_text(c_control* control)
{
    if (c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(control))
        return text->get_text().c_str();
    std::string joined;
    if (c_ctrl_textbox* box = dynamic_cast<c_ctrl_textbox*>(control))
        for (int i = 0; i < box->get_store().line_count(); ++i)
            joined += std::string(box->get_store().line_text(i).c_str()) + " ";
    return one_spaced(joined);
}

// The control of that id in the row's cell (none when the row has no cell in view).
inline c_control* row_cell(c_control* list, int row, int id)
{
    c_ctrl_listview* view = dynamic_cast<c_ctrl_listview*>(list);
    c_control* cell = view ? view->get_cell(row - view->get_top()) : nullptr;
    return cell ? cell->find_control(id, true) : nullptr;
}
