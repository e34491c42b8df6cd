// c_menu_online_buildings: what the stadium and commerce screens (sub-screens of the club hub)
// share. They list the club's income buildings (the four stands; the food-and-drinks stalls
// and the fan shop) with their level and earning power, show the selected one in a panel with
// a view of the club complex turned toward it, and buy its next level through the expansion
// dialog and request 4000. A building the card tables have no expansion card for is left out.
#pragma once

#include "libs/client/screens/club/c_menu_club_places.h"

class BuildCardDef;
class c_account_data;
class c_ctrl_listview;
class c_ctrl_text;
class c_ctrl_textbox;
struct club_building;

// A building of a screen with its earning power in the club record.
struct income_building
{
    const club_building* building;
    int (c_account_data::*earning)() const;
};

class c_menu_online_buildings : public c_menu_club_places
{
public:
    enum
    {
        ACTION_CONFIRM_UPGRADE = 3,
        ACTION_UPGRADE_SENT = 10
    };
    enum
    {
        MOST_BUILDINGS = 4
    };

    bool bind_controls() override;
    void on_click(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    // The rows as listed: the screen's buildings that have an expansion card.
    int row_count() const { return m_row_count; }
    const club_building* row_building(int index) const;

protected:
    c_menu_online_buildings(const char* section, const income_building* buildings, int count);

    void show_all(int select) override;
    void show_detail() override;
    void update_buttons() override;

private:
    void fill_list(int select);
    void show_earning_power();
    int row_level(int index) const;
    int row_earning(int index) const;
    const BuildCardDef* row_card(int index) const;

    const income_building* m_buildings;
    int m_building_count;
    // Indexes into m_buildings of the listed rows.
    int m_rows[MOST_BUILDINGS] = {};
    int m_row_count = 0;
    int m_selected_index = -1;

    c_ctrl_listview* m_list = nullptr;
    c_control* m_detail = nullptr;
    c_ctrl_textbox* m_earning = nullptr;
    c_control* m_upgrade = nullptr;
};

class c_menu_online_stadion : public c_menu_online_buildings
{
public:
    c_menu_online_stadion();
};

class c_menu_online_commerce : public c_menu_online_buildings
{
public:
    c_menu_online_commerce();
};
