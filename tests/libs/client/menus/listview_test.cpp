#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_scrollbar.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <set>

namespace
{
enum
{
    KEY_PAGE_UP = 33,
    KEY_PAGE_DOWN = 34,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40
};

// A window that fills the cells with the item's number and can refuse items.
class ListWindow : public RecordingWindow
{
public:
    std::vector<int> filled;
    std::set<int> refused;
    int selects = 0;
    int focus_changes = 0;
    int double_clicks = 0;

    void on_fill_row(c_control*, const ctrl_row_info& row) override
    {
        filled.push_back(row.index);
        if (!row.cell)
            return;
        if (c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(row.cell->find_control(1, true)))
            text->set_text(QNVString::FromInt(row.index) + (row.selected ? "*" : ""));
    }
    bool can_select(c_control*, int index) override { return refused.count(index) == 0; }
    void on_select(c_control*) override { ++selects; }
    void on_focus_change(c_control*) override { ++focus_changes; }
    void on_double_click(c_control*) override { ++double_clicks; }
};

struct ListForm
{
    MenuFixture fixture;
    ListWindow window;
    c_ctrl_listview* grid = nullptr;
    c_ctrl_listview* column = nullptr;
    c_ctrl_listview* empty = nullptr;
    c_ctrl_scrollbar* bar = nullptr;

    ListForm()
    {
        MenuFixture::WriteScript("menu_lists.cml");
        REQUIRE(fixture.Load(window, "menu_lists.cml"));
        grid = dynamic_cast<c_ctrl_listview*>(window.find_control(42, true));
        column = dynamic_cast<c_ctrl_listview*>(window.find_control(43, true));
        empty = dynamic_cast<c_ctrl_listview*>(window.find_control(44, true));
        bar = dynamic_cast<c_ctrl_scrollbar*>(window.find_control(40, true));
        REQUIRE(grid);
        REQUIRE(column);
        REQUIRE(empty);
        REQUIRE(bar);
        window.filled.clear();
        window.selects = 0;
    }

    QNVString cell_text(int k)
    {
        c_control* cell = grid->get_cell(k);
        REQUIRE(cell);
        c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(cell->find_control(1, true));
        REQUIRE(text);
        return text->get_text();
    }
};
} // namespace

TEST_CASE("list view: the grid, its cells and the scroll bar's range from the row count")
{
    ListForm form;
    c_ctrl_listview& grid = *form.grid;
    CHECK(grid.get_columns() == 3);
    CHECK(grid.get_rows() == 2);
    CHECK(grid.get_visible() == 6);
    CHECK(form.bar->get_listener() == &grid);
    CHECK(form.bar->get_flags() == 0);
    // Cell k sits at its column and row and holds the template's controls.
    REQUIRE(grid.get_cell(4));
    CHECK(grid.get_cell(4)->get_id() == -405);
    CHECK(grid.get_cell(4)->get_screen_rect().left == 200);
    CHECK(grid.get_cell(4)->get_screen_rect().top == 124);
    CHECK(grid.get_cell(6) == nullptr);

    grid.set_count(10);
    CHECK(form.bar->get_max() == 4); // 10 items need 4 rows of 3
    CHECK(form.bar->get_page() == 2);
    CHECK(form.window.filled == std::vector<int>{0, 1, 2, 3, 4, 5});
    CHECK(form.cell_text(5) == "5");
    CHECK(grid.item_index_of(grid.get_cell(5)->find_control(1, true)) == 5);
    CHECK(grid.item_index_of(&grid) == -1);

    // Fewer items than cells: the rest go out of view and are not filled.
    form.window.filled.clear();
    grid.set_count(4);
    CHECK(form.window.filled == std::vector<int>{0, 1, 2, 3});
    CHECK(grid.get_cell(4)->get_x() == c_ctrl_listview::OUT_OF_VIEW);
}

TEST_CASE("list view: selecting scrolls through the scroll bar, which moves the cells' items")
{
    ListForm form;
    c_ctrl_listview& grid = *form.grid;
    grid.set_count(9);
    grid.select_and_show(8, true, true);
    CHECK(grid.get_selected() == 8);
    CHECK(form.bar->get_value() == 1);
    CHECK(grid.get_top() == 3);
    CHECK(form.cell_text(5) == "8*");
    // The marker sits on the selected cell (column 2, row 1), in the window's units.
    c_control* marker = grid.get_marker();
    REQUIRE(marker);
    CHECK(marker->get_x() == 100 + 200);
    CHECK(marker->get_y() == 100 + 24);

    // Up from the top row scrolls up a row; the wheel scrolls a row per notch.
    grid.select_item(3, true);
    CHECK(grid.on_key_down(KEY_UP));
    CHECK(grid.get_selected() == 0);
    CHECK(grid.get_top() == 0);
    grid.on_mouse_wheel(-120);
    CHECK(grid.get_top() == 3);
    grid.on_mouse_wheel(120);
    CHECK(grid.get_top() == 0);
    // Down past the last visible row scrolls down.
    grid.select_item(4, true);
    grid.on_key_down(KEY_DOWN);
    CHECK(grid.get_selected() == 7);
    CHECK(grid.get_top() == 3);
    CHECK(form.cell_text(4) == "7*");
}

TEST_CASE("list view: keys from no selection, clicks, refusals and focus colours")
{
    ListForm form;
    c_ctrl_listview& grid = *form.grid;
    grid.set_count(10);
    struct key_case
    {
        int key;
        int selected;
    };
    // From no selection: Right takes item 0 (-1 / 3 and 0 / 3 are both row 0); Left, Up and
    // Down change nothing; Home and Page Up take item 0; End the last.
    const key_case cases[] = {{KEY_RIGHT, 0}, {KEY_LEFT, -1},   {KEY_UP, -1}, {KEY_DOWN, -1},
                              {KEY_HOME, 0},  {KEY_PAGE_UP, 0}, {KEY_END, 9}, {KEY_PAGE_DOWN, 5}};
    for (const key_case& c : cases)
    {
        CAPTURE(c.key);
        grid.select_item(-1, false);
        CHECK(grid.on_key_down(c.key));
        CHECK(grid.get_selected() == c.selected);
    }
    CHECK_FALSE(grid.on_key_down(13));

    // A click selects the cell's item; the strip right of the last column selects nothing.
    grid.select_and_show(0, true, false);
    grid.on_mouse_down(150, 30, 1);
    CHECK(grid.get_selected() == 4);
    grid.on_mouse_down(305, 5, 1);
    CHECK(grid.get_selected() == 4);
    // The window may refuse an item to clicks and keys.
    form.window.refused.insert(5);
    grid.on_mouse_down(250, 30, 1);
    grid.on_key_down(KEY_RIGHT);
    CHECK(grid.get_selected() == 4);

    // The marker takes the focused colour and the window hears of it.
    c_ctrl_panel* marker = dynamic_cast<c_ctrl_panel*>(grid.get_marker());
    REQUIRE(marker);
    CHECK(marker->get_background_color().r == doctest::Approx(1.0f));
    grid.set_focus(true);
    CHECK(marker->get_background_color().g == doctest::Approx(1.0f));
    CHECK(marker->get_background_color().r == doctest::Approx(0.0f));
    CHECK(form.window.focus_changes == 1);
    grid.set_focus(false);
    CHECK(marker->get_border_color().r == doctest::Approx(1.0f));
    CHECK(form.window.focus_changes >= 2);
    // A double click inside a cell reaches the window as one of the list.
    grid.get_cell(0)->find_control(1, true)->on_double_click(grid.get_cell(0)->find_control(1, true));
    CHECK(form.window.double_clicks == 1);
}

TEST_CASE("list view: without a scroll bar it scrolls itself; without cells nothing divides by zero")
{
    ListForm form;
    c_ctrl_listview& column = *form.column;
    REQUIRE(column.get_columns() == 1);
    REQUIRE(column.get_rows() == 4);
    column.set_count(10);
    column.scroll_to(9);
    CHECK(column.get_top() == 6);
    column.scroll_to(6);
    CHECK(column.get_top() == 6);
    column.scroll_to(10);
    CHECK(column.get_top() == 6);
    column.select_and_show(0, true, true);
    CHECK(column.get_top() == 0);
    column.select_item(3, false);
    column.on_key_down(KEY_DOWN);
    CHECK(column.get_selected() == 4);
    CHECK(column.get_top() == 1);

    c_ctrl_listview& empty = *form.empty;
    CHECK(empty.get_columns() == 0);
    empty.set_count(5);
    empty.on_mouse_down(10, 10, 1);
    CHECK(empty.on_key_down(KEY_DOWN));
    empty.scroll_to(3);
    empty.select_and_show(3, true, true);
    CHECK(empty.get_top() == 0);

    // Cells whose pitch is 0 or less make no grid.
    empty.set_spacing(-5, 0, -5, 0);
    empty.set_cell_size(10, 24);
    CHECK(empty.get_columns() == 0);
    CHECK(empty.get_visible() == 0);
    empty.on_mouse_down(10, 10, 1);
    CHECK(empty.get_selected() == 3);
}
