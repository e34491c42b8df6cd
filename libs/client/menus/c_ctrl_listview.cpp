/*
 * Shows m_count items through a fixed grid of m_visible reusable cells, m_top being the item in
 * the first cell. The grid follows from the pixel size and the pitch, and build_cells makes a
 * group for each place. To scroll, m_top changes, fill_rows hands cells and item indexes to
 * on_fill_row, and place_cells parks the cells that have no item. A linked scroll bar leads, its
 * notification arriving in on_change; without one the list changes m_top itself. The selection is
 * an item index, -1 for none, and select_item keeps the marker on it.
 */
#include "libs/client/menus/c_ctrl_listview.h"

#include "libs/client/menus/c_ctrl_group.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_keys.h"
#include "libs/client/menus/ctrl_links.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

c_ctrl_listview::c_ctrl_listview()
{
    name = "c_ctrl_listview";
    set_flags(FLAG_FOCUS_HOLDER | FLAG_TAB_STOP);
}

// ---- life cycle

int c_ctrl_listview::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    // The index is unchanged, so no row is filled and on_change is not called; this places the
    // marker and calls on_select.
    select_item(m_selected, true);
    return result;
}

int c_ctrl_listview::init(c_control* parent)
{
    const int result = c_control::init(parent);
    select_item(m_selected, true);
    return result;
}

bool c_ctrl_listview::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    c_control::release(force);
    set_uninitialized();
    return true;
}

bool c_ctrl_listview::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!c_control::load(element, sound, settings))
        return false;
    // The bar is linked before the cells are built, because working out the grid gives the bar its
    // range.
    if (c_ctrl_scrollbar* bar = ctrl_linked_scrollbar(*this, *element))
        set_scrollbar(bar);
    if (c_control* marker = ctrl_linked_control(*this, *element, "selection:id"))
        set_marker(marker);
    // This follows the linking of the marker, which set_colors paints at once.
    set_colors(parse_rgba_color(element->AttributeValue("selection:coloroff", "FFFFFF77")),
               parse_rgba_color(element->AttributeValue("selection:coloron", "FFFFFFEE")));
    if (QNVMLElement* item = element->FindChild("item"))
        build_cells(item, sound, settings);
    return true;
}

void c_ctrl_listview::build_cells(QNVMLElement* item, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!item)
        return;
    if (const QNVMLElement* spacing = item->FindChild("spacing"))
        set_spacing(spacing->AttributeInt("left", 0), spacing->AttributeInt("top", -1),
                    spacing->AttributeInt("right", -1), spacing->AttributeInt("bottom", -1));
    // This works out m_rows and m_columns, which the loops below depend on, and it needs the
    // spacing set above.
    set_cell_size(item->AttributeInt("width", 0), item->AttributeInt("height", 0));
    int y = m_spacing_top;
    for (int r = 0; r < m_rows; ++r, y += pitch_y())
    {
        int x = m_spacing_left;
        for (int j = 0; j < m_columns; ++j, x += pitch_x())
        {
            c_ctrl_group* cell = new c_ctrl_group;
            // Ids count down in row order: with 3 columns, row 1, column 2 is place 5 and gets
            // FIRST_CELL_ID - 5. item_index_of turns this back into an index.
            cell->init(this, x, y, m_cell_width, m_cell_height, FIRST_CELL_ID - (r * m_columns + j));
            cell->set_window(m_window);
            cell->set_user_data(m_user_data);
            cell->set_hit_rect(0, 0, m_cell_width, m_cell_height);
            cell->set_layer(m_layer);
            // The item's controls are loaded once for every cell; without a window the cells stay
            // empty groups.
            if (m_window)
                m_window->load_controls(cell, item, sound, settings);
        }
    }
}

// ---- grid

void c_ctrl_listview::update_grid()
{
    if (m_cell_width == 0 || m_cell_height == 0)
        return;
    // A pitch of 0 or less makes no grid.
    if (pitch_x() <= 0 || pitch_y() <= 0)
    {
        m_columns = m_rows = m_visible = 0;
        return;
    }
    // There is at least one column, even when a cell is wider than the list, but there may be no
    // row. A list of 200 by 110 pixels with a pitch of 60 by 25 gets 3 columns and 4 rows, so 12
    // places.
    m_columns = std::max(1, m_pixel_width / pitch_x());
    m_rows = std::max(0, m_pixel_height / pitch_y());
    m_columns = std::min(m_columns, static_cast<int>(MAX_CELLS));
    // Whole rows are dropped to stay within MAX_CELLS, so m_visible remains a multiple of
    // m_columns.
    if (m_columns * m_rows > MAX_CELLS)
        m_rows = MAX_CELLS / m_columns;
    m_visible = m_columns * m_rows;
    if (m_scrollbar)
        m_scrollbar->set_range(0, rows_needed(), m_rows);
}

void c_ctrl_listview::set_cell_size(int width, int height)
{
    m_cell_width = width;
    m_cell_height = height;
    update_grid();
}

void c_ctrl_listview::set_spacing(int left, int top, int right, int bottom)
{
    m_spacing_left = left;
    // A left of -1 overrides the other three arguments.
    if (left == -1)
        m_spacing_top = m_spacing_right = m_spacing_bottom = -1;
    else
    {
        m_spacing_top = top;
        m_spacing_right = right;
        m_spacing_bottom = bottom;
    }
    on_resized();
}

void c_ctrl_listview::place_cells()
{
    for (int k = 0; k < m_visible; ++k)
    {
        c_control* cell = get_cell(k);
        // A resize can enlarge the grid but makes no cells, so a place may have none.
        if (!cell)
            continue;
        // Place k shows item m_top + k. With 3 columns and a pitch of 60 by 25, place 5 is in
        // column 2 of row 1, at 120, 25 plus the spacing.
        if (m_top + k < m_count)
            cell->set_position(m_spacing_left + (k % m_columns) * pitch_x(),
                               m_spacing_top + (k / m_columns) * pitch_y());
        else
            cell->set_position(OUT_OF_VIEW, OUT_OF_VIEW);
    }
}

// Ignores an index of -1, one past the end or one scrolled off the grid, so callers need not
// check. A hidden list fills nothing.
void c_ctrl_listview::fill_row(int index)
{
    if (!m_shown)
        return;
    const int k = index - m_top;
    if (k < 0 || k >= m_visible || index < 0 || index >= m_count)
        return;
    row_info info;
    info.index = index;
    info.cell = get_cell(k);
    info.selected = index == m_selected;
    info.visible = m_visible;
    on_fill_row(this, info);
}

void c_ctrl_listview::fill_rows(int from)
{
    const int k = from - m_top;
    if (k < 0 || k >= m_visible)
        return;
    // The loop may run past the last item; fill_row drops those indexes.
    for (int index = from; index < m_top + m_visible; ++index)
        fill_row(index);
}

// ---- items and selection

void c_ctrl_listview::set_count(int count)
{
    m_count = std::max(0, count);
    if (m_scrollbar)
        m_scrollbar->set_range(0, rows_needed(), m_rows);
    refill(0);
}

void c_ctrl_listview::clear(bool notify)
{
    m_top = 0;
    m_count = 0;
    // With m_count already 0, fill_row ignores the old selection and place_cells then parks every
    // cell.
    select_item(-1, notify);
    place_cells();
    if (m_scrollbar)
        m_scrollbar->set_range(0, 0, 0);
}

void c_ctrl_listview::refill(int mode)
{
    // Mode 0 fills all the rows on the grid and 1 only the selected one; any other value just
    // places the cells.
    if (mode == 0)
        fill_rows(m_top);
    else if (mode == 1)
        fill_row(m_selected);
    place_cells();
}

void c_ctrl_listview::select_item(int index, bool notify)
{
    const int old = m_selected;
    m_selected = index;
    // m_selected is already the new index here, so the old row is filled as unselected and the new
    // one as selected.
    if (index != old)
    {
        fill_row(old);
        fill_row(index);
    }
    // A selection that is scrolled off keeps its index and only the marker goes away. An empty
    // grid has m_visible 0, so every index ends up here and the divisions by m_columns are not
    // reached.
    if (m_selected == -1 || m_selected < m_top || m_selected >= m_top + m_visible)
    {
        m_marker_x = OUT_OF_VIEW;
        m_marker_y = OUT_OF_VIEW;
    }
    else
    {
        const int k = m_selected - m_top;
        m_marker_x = m_spacing_left + (k % m_columns) * pitch_x();
        m_marker_y = m_spacing_top + (k / m_columns) * pitch_y();
    }
    if (index != old && notify)
        on_change(this);
    // The marker is positioned in the list's own surroundings and not inside the list, hence the
    // added m_x and m_y.
    if (m_marker)
        m_marker->set_position(m_x + m_marker_x, m_y + m_marker_y);
    // Unlike on_change, this is also called when the same item is chosen again.
    if (notify)
        on_select(this);
}

int c_ctrl_listview::top_showing(int index) const
{
    // Near the end the last full page is shown. With 20 items in 3 columns, 12 places and 7 rows
    // needed, item 10 gives 21 - 12 = 9 and not 10.
    if (index + m_visible >= m_count)
        return std::max(0, rows_needed() * m_columns - m_visible);
    return index;
}

void c_ctrl_listview::apply_top(int top)
{
    if (top == m_top || top < 0 || (top >= m_count && m_count != 0))
        return;
    // The three calls below all count from m_top, so it changes first. Selecting the same index
    // again just moves the marker, without a notification.
    m_top = top;
    fill_rows(m_top);
    select_item(m_selected, false);
    place_cells();
}

void c_ctrl_listview::select_and_show(int index, bool scroll, bool notify)
{
    if (index < 0 || index >= m_count)
    {
        select_item(-1, notify);
        return;
    }
    if (!scroll)
    {
        select_item(index, notify);
        return;
    }
    int new_top = m_top;
    if (index < m_top || index >= m_top + m_visible)
        new_top = top_showing(index);
    // For an item off the grid the marker is parked for now; the change of top that follows
    // selects the same index again and places it.
    select_item(index, notify);
    // With an empty grid the selection may still change, but there is nothing to scroll and no
    // column to divide by.
    if (m_columns <= 0)
        return;
    // The list follows its scroll bar's notification; without one it moves itself.
    if (m_scrollbar)
        m_scrollbar->set_value(new_top / m_columns, true);
    else
        apply_top(new_top);
}

void c_ctrl_listview::scroll_to(int index)
{
    if (index < 0 || index >= m_count || (m_top <= index && index < m_top + m_visible) || m_columns <= 0)
        return;
    const int new_top = top_showing(index);
    if (m_scrollbar)
    {
        m_scrollbar->set_value(new_top / m_columns, true);
        return;
    }
    m_top = new_top;
    fill_rows(m_top);
    select_item(m_selected, true);
    place_cells();
}

int c_ctrl_listview::item_index_of(c_control* control)
{
    if (!control || m_count == 0)
        return -1;
    // Climbs to the cell that holds the control. With m_top 12, an ancestor with id FIRST_CELL_ID
    // - 5 means item 17. The search starts at the parent, so a control's own id is not considered.
    for (c_control* ancestor = control->get_parent(); ancestor; ancestor = ancestor->get_parent())
        if (ancestor->get_id() <= FIRST_CELL_ID)
            return m_top + (FIRST_CELL_ID - ancestor->get_id());
    return -1;
}

// ---- parts

void c_ctrl_listview::set_scrollbar(c_ctrl_scrollbar* scrollbar)
{
    m_scrollbar = scrollbar;
    // This is what brings the bar's changes to on_change; a null bar leaves the list to scroll by
    // itself.
    if (scrollbar)
        ctrl_listen_to_scrollbar(*scrollbar, *this);
}

void c_ctrl_listview::set_marker(c_control* marker)
{
    m_marker = marker;
}

void c_ctrl_listview::set_colors(const NiColorA& unfocused, const NiColorA& focused)
{
    m_unfocused_color = unfocused;
    m_focused_color = focused;
    update_marker_colors();
}

void c_ctrl_listview::update_marker_colors()
{
    const NiColorA& color = m_has_focus ? m_focused_color : m_unfocused_color;
    // The cast gives null for no marker and for one that is not a panel, which then keeps its own
    // colours.
    if (c_ctrl_panel* panel = dynamic_cast<c_ctrl_panel*>(m_marker))
    {
        panel->set_background_color(color);
        panel->set_border_color(color);
    }
}

int c_ctrl_listview::get_rows()
{
    return m_rows;
}

int c_ctrl_listview::get_columns()
{
    return m_columns;
}

int c_ctrl_listview::get_count()
{
    return m_count;
}

// ---- notifications and input

void c_ctrl_listview::on_change(c_control* control)
{
    if (control && control == m_scrollbar)
    {
        // The bar counts rows and m_top counts items: value 2 with 3 columns gives top 6.
        const int new_top = m_scrollbar->get_value() * m_columns;
        if (new_top != m_top && new_top < m_count && m_count != 0)
        {
            m_top = new_top;
            fill_rows(m_top);
            select_item(m_selected, false);
        }
        place_cells();
    }
    // The list names itself as the sender, also when the change came from its bar.
    c_control::on_change(this);
}

void c_ctrl_listview::on_mouse_down(int x, int y, int)
{
    if (m_columns <= 0 || pitch_x() <= 0 || pitch_y() <= 0 || x < 0 || y < 0)
        return;
    const int column = x / pitch_x();
    const int row = y / pitch_y();
    // Without this, a click right of the last column would hit the next row: column 3 of row 0 in
    // a grid of 3 would be place 3.
    if (column >= m_columns)
        return;
    const int k = row * m_columns + column;
    // can_select may refuse the item and is asked only about an index that exists.
    if (k >= 0 && k < m_visible && m_top + k < m_count && can_select(this, m_top + k))
        select_item(m_top + k, true);
}

void c_ctrl_listview::on_mouse_wheel(int delta)
{
    if (!m_scrollbar)
        return;
    // The movement is the signed low 16 bits: 0xFF88 reads as -120 and scrolls down.
    if (static_cast<short>(delta & 0xFFFF) > 0)
        m_scrollbar->scroll_up();
    else
        m_scrollbar->scroll_down();
}

bool c_ctrl_listview::on_key_down(int key)
{
    // The test treats the codes from page up to down as one run. Keys in it count as handled even
    // if the selection cannot move.
    if (key < CTRL_KEY_PAGE_UP || key > CTRL_KEY_DOWN)
        return false;
    if (m_columns <= 0)
        return true;
    const int s = m_selected;
    switch (key)
    {
        case CTRL_KEY_PAGE_UP:
        {
            const int target = std::max(0, s - m_visible);
            if (can_select(this, target))
                select_and_show(target, true, true);
            break;
        }
        case CTRL_KEY_PAGE_DOWN:
        {
            // From item 10 of 20 with 12 places the target is 19, as 22 is past the end.
            const int target = std::min(m_count - 1, s + m_visible);
            if (can_select(this, target))
                select_and_show(target, true, true);
            break;
        }
        case CTRL_KEY_END:
            if (can_select(this, m_count - 1))
                select_and_show(m_count - 1, true, true);
            break;
        case CTRL_KEY_HOME:
            if (can_select(this, 0))
                select_and_show(0, true, true);
            break;
        case CTRL_KEY_LEFT:
        {
            const int target = s - 1;
            // Left and right do not leave the row, so selecting is enough and no scrolling is
            // needed.
            if (target >= 0 && same_row(s, target) && can_select(this, target))
                select_item(target, true);
            break;
        }
        case CTRL_KEY_RIGHT:
        {
            const int target = s + 1;
            if (target < m_count && same_row(s, target) && can_select(this, target))
                select_item(target, true);
            break;
        }
        case CTRL_KEY_UP:
        {
            if (s < m_columns)
                break;
            const int target = s - m_columns;
            if (target < m_top)
            {
                if (!can_select(this, target))
                    break;
                // The selection is set directly because the scroll that follows fills the rows and
                // places the marker from it; only on_select is then left to call.
                m_selected = target;
                if (m_scrollbar)
                    m_scrollbar->scroll_up();
                else
                    apply_top(m_top - m_columns);
                on_select(this);
            }
            else if (can_select(this, target))
                select_item(target, true);
            break;
        }
        case CTRL_KEY_DOWN:
        {
            // There must be an item straight below: with 20 items in 3 columns, 16 moves to 19 but
            // 17 stays, although its next row holds two items.
            if (s == -1 || s > m_count - m_columns - 1)
                break;
            const int target = s + m_columns;
            if (target > m_top + m_visible - 1)
            {
                if (!can_select(this, target))
                    break;
                m_selected = target;
                if (m_scrollbar)
                    m_scrollbar->scroll_down();
                else
                    apply_top(m_top + m_columns);
                on_select(this);
            }
            else if (can_select(this, target))
                select_item(target, true);
            break;
        }
        default: break;
    }
    return true;
}

c_control* c_ctrl_listview::on_focus(bool gained)
{
    c_control::on_focus(gained);
    // The colour depends on m_has_focus, so the base call comes first.
    update_marker_colors();
    on_focus_change(this);
    return this;
}

void c_ctrl_listview::on_double_click(c_control* control)
{
    if (m_parent && control && control->is_enabled())
        m_parent->on_double_click(this);
}

// ---- geometry

void c_ctrl_listview::on_moved()
{
    c_control::on_moved();
    // Only a bar that is the list's own child is placed here. A width of 200 puts it at 164, and
    // its 26 pixels leave 10 free on the right.
    if (m_scrollbar && m_scrollbar->get_parent() == this)
        m_scrollbar->set_position(m_width - 36, 9);
}

void c_ctrl_listview::on_resized()
{
    c_control::on_resized();
    // This leaves 9 pixels above and below: a height of 118 gives a bar of 100.
    if (m_scrollbar && m_scrollbar->get_parent() == this)
        m_scrollbar->set_size(26, m_height - 18);
}

void c_ctrl_listview::recalc_screen_rect()
{
    c_control::recalc_screen_rect();
    // The grid is worked out from the pixel size, so the base has to renew that first.
    update_grid();
}
