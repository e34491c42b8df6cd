// c_menu_online_sponsors: the club's four sponsor slots, a sub-screen of the club hub. The
// filled slots are listed; the user puts an owned sponsor card into the first free slot (card
// choice dialog, request 5300) or takes a sponsor out (removal question, 5301). The club
// record changes only once the server has taken the request; a confirmed change the record
// cannot take, or a failed removal, leaves the club area.
#pragma once

#include "libs/client/screens/club/c_menu_club_places.h"

class SponsorCardDef;
class c_account_data;
class c_ctrl_listview;
class c_ctrl_text;
class c_ctrl_textbox;
struct c_card_slot_entry;

class c_menu_online_sponsors : public c_menu_club_places
{
public:
    enum
    {
        ACTION_CHOOSE_CARD = 3,
        ACTION_CONFIRM_REMOVE = 4,
        ACTION_ADD_SENT = 10,
        ACTION_REMOVE_SENT = 11
    };
    enum
    {
        SLOTS = 4
    };

    c_menu_online_sponsors();

    bool bind_controls() override;
    void on_click(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    // The slot position a list row shows (-1 outside the rows).
    int slot_of_row(int row) const { return row >= 0 && row < m_row_count ? m_rows[row] : -1; }
    int row_count() const { return m_row_count; }
    QNVString add_text(const SponsorCardDef& card, int slot) const;
    QNVString remove_text(const c_card_slot_entry& entry, int slot) const;

protected:
    void show_all(int select_row) override;
    void show_detail() override;
    void update_buttons() override;

private:
    const c_card_slot_entry* entry_at(int slot) const;
    void show_earning_power();
    void on_add();
    void on_remove();
    bool apply_add();
    bool apply_remove();

    int m_rows[SLOTS] = {};
    int m_row_count = 0;
    int m_selected_slot = -1;
    const c_card_slot_entry* m_selected_entry = nullptr;
    const SponsorCardDef* m_chosen = nullptr;

    c_ctrl_listview* m_list = nullptr;
    c_control* m_remove = nullptr;
    c_control* m_empty_panel = nullptr;
    c_control* m_detail = nullptr;
    c_ctrl_textbox* m_earning = nullptr;
    c_ctrl_text* m_places_text = nullptr;
};
