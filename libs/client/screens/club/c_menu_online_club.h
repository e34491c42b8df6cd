// c_menu_online_club: the club's profile, a sub-screen of the club hub: its league, rank and
// scores, its match statistics, its squad with two figures per player, two ranking pages asked
// from the friends service, and the choice of the club's shirt. A new shirt goes into the club
// record at once and is saved with request 1004 when the screen is left; a cancelled save
// puts the old shirt back.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/state/menu_area_reset.h"

class c_ctrl_listview;
class c_ctrl_model;
class c_ctrl_selectionbox;
class c_ctrl_tabbutton;
class c_ranking_list;

class c_menu_online_club : public c_menu_screen, public menu_area_reset
{
public:
    enum
    {
        TAB_COUNT = 3,
        TAB_SQUAD = 0,
        TAB_RANKING = 1,
        TAB_TOP = 2
    };
    static const int SAVE_REQUEST = 1004;

    c_menu_online_club();

    // No tab shown; the next opening shows the club ranking.
    void reset_view();
    void reset() override { reset_view(); }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    bool may_close() override;
    void on_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    int get_tab() const { return m_tab; }
    int get_saved_shirt() const { return m_saved_shirt; }
    QNVString save_text() const;

private:
    void select_tab(int tab);
    void fill_squad_list();
    void update_ranking_tab(int tab, bool forced);
    void show_own_position();
    void show_club_header();
    void show_statistics();
    void set_value_text(int child_id, int value, const char* gender);
    void fill_shirt_box();
    void set_shirt(int shirt, bool show);
    void show_shirt_icon();
    void fill_squad_row(const ctrl_row_info& row);
    void fill_ranking_row(int tab, const ctrl_row_info& row);
    c_ranking_list* ranking(int tab) const;
    int shirt_count() const;

    int m_tab = -1;
    int m_saved_shirt = 0;
    c_ctrl_tabbutton* m_tabs[TAB_COUNT] = {};
    c_control* m_pages[TAB_COUNT] = {};
    c_control* m_line_left = nullptr;
    c_control* m_line_right = nullptr;
    c_ctrl_model* m_shirt_model = nullptr;
    c_ctrl_selectionbox* m_shirts = nullptr;
    c_control* m_shirt_icon = nullptr;
    c_control* m_club_name = nullptr;
    c_control* m_rank_icons = nullptr;
    c_control* m_league = nullptr;
    c_control* m_scores = nullptr;
    c_control* m_no_scores = nullptr;
    c_control* m_statistics = nullptr;
    c_ctrl_listview* m_squad = nullptr;
    c_control* m_status[TAB_COUNT] = {};
    c_control* m_list_panels[TAB_COUNT] = {};
    c_control* m_status_texts[TAB_COUNT] = {};
    c_ctrl_listview* m_rankings[TAB_COUNT] = {};
    c_control* m_own_position = nullptr;
};
