// c_ctrl_listview (script type "listview"): a grid of equal cells, several columns per row,
// filled row by row, scrolled by whole rows. It holds no item data, only the item count: the
// window fills a cell whenever it has to show an item (on_fill_row with a row_info). The
// cells are groups built once at load from the script's "item" template; each has the same
// child controls, which the window addresses by their ids. One item is selected; a marker
// control follows the selected cell; a linked scroll bar scrolls the rows.
//   <control type=listview ...
//     <scrollbar id=5>  <selection id=6 coloroff=FFFFFF77 coloron=FFFFFFEE>
//     <item width=200 height=24  <spacing left=2 top=1 right=2 bottom=1>
//       <control type=text id=1 ...>>>
// The scroll bar and the marker come earlier in the script.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/engine/core/math/NiColor.h"

class c_ctrl_scrollbar;

class c_ctrl_listview : public c_control
{
public:
    using row_info = ctrl_row_info;
    enum
    {
        // Cell k has the id FIRST_CELL_ID - k.
        FIRST_CELL_ID = -401,
        OUT_OF_VIEW = 1048,
        // A script's grid never makes more cells than this.
        MAX_CELLS = 256
    };

    c_ctrl_listview();

    virtual void set_count(int count);
    virtual void clear(bool notify);
    virtual void refill(int mode);
    virtual void set_scrollbar(c_ctrl_scrollbar* scrollbar);
    virtual void set_marker(c_control* marker);
    virtual void set_cell_size(int width, int height);
    virtual void set_spacing(int left, int top, int right, int bottom);
    virtual void select_and_show(int index, bool scroll, bool notify);
    virtual void scroll_to(int index);
    virtual void set_colors(const NiColorA& unfocused, const NiColorA& focused);
    virtual int get_rows();
    virtual int get_columns();
    virtual int get_count();
    virtual int item_index_of(c_control* control);
    virtual void build_cells(QNVMLElement* item, c_sound_manager* sound, c_settings_manager* settings);
    virtual void update_grid();
    virtual void select_item(int index, bool notify);
    virtual void update_marker_colors();
    virtual void fill_rows(int from);
    virtual void place_cells();
    virtual void fill_row(int index);

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void on_mouse_down(int x, int y, int button) override;
    void on_mouse_wheel(int delta) override;
    bool on_key_down(int key) override;
    c_control* on_focus(bool gained) override;
    void on_moved() override;
    void on_resized() override;
    void on_double_click(c_control* control) override;
    void on_change(c_control* control) override;
    void recalc_screen_rect() override;

    int get_top() const { return m_top; }
    int get_selected() const { return m_selected; }
    int get_visible() const { return m_visible; }
    int get_marker_x() const { return m_marker_x; }
    int get_marker_y() const { return m_marker_y; }
    c_ctrl_scrollbar* get_scrollbar() const { return m_scrollbar; }
    c_control* get_marker() const { return m_marker; }
    c_control* get_cell(int k) { return find_control(FIRST_CELL_ID - k, true); }

private:
    int pitch_x() const { return m_spacing_left + m_cell_width + m_spacing_right; }
    int pitch_y() const { return m_spacing_top + m_cell_height + m_spacing_bottom; }
    int rows_needed() const { return m_columns > 0 ? (m_count + m_columns - 1) / m_columns : 0; }
    // The top that shows the index, with the last row of items at the bottom at the end.
    int top_showing(int index) const;
    // Moves the view itself (without a linked scroll bar).
    void apply_top(int top);
    bool same_row(int a, int b) const { return a / m_columns == b / m_columns; }

    c_ctrl_scrollbar* m_scrollbar = nullptr;
    c_control* m_marker = nullptr;
    int m_top = 0;
    int m_selected = -1;
    int m_marker_x = OUT_OF_VIEW;
    int m_marker_y = OUT_OF_VIEW;
    int m_count = 0;
    int m_cell_height = 24;
    int m_cell_width = 0;
    int m_spacing_left = 0;
    int m_spacing_right = 0;
    int m_spacing_top = 0;
    int m_spacing_bottom = 0;
    int m_visible = 0;
    int m_columns = 0;
    int m_rows = 0;
    NiColorA m_unfocused_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_focused_color{1.0f, 1.0f, 1.0f, 1.0f};
};
