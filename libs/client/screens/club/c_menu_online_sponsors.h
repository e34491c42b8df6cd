// c_menu_online_sponsors: the club's four sponsor slots, a sub-screen of the club hub. The
// filled slots are listed; the user puts an owned sponsor card into the first free slot (card
// choice dialog, request 5300) or takes a sponsor out (removal question, 5301).
#pragma once

#include "libs/client/screens/club/c_menu_club_card_slots.h"

class SponsorCardDef;
class c_ctrl_textbox;

class c_menu_online_sponsors : public c_menu_club_card_slots
{
public:
    enum
    {
        SLOTS = 4
    };

    c_menu_online_sponsors();

    void on_click(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

    // The slot position a list row shows (-1 outside the rows).
    int slot_of_row(int row) const { return row >= 0 && row < m_row_count ? m_rows[row] : -1; }
    int row_count() const { return m_row_count; }
    QNVString remove_text(const c_card_slot_entry& entry, int slot) const override;

protected:
    void show_all(int select_row) override;
    void show_detail() override;
    void update_buttons() override;

private:
    const c_card_slot_entry* entry_at(int slot) const override;
    bool bind_slots() override;
    int row_of_slot(int slot) const override;
    void show_earning_power();
    void on_add();

    int m_rows[SLOTS] = {};
    int m_row_count = 0;

    c_control* m_remove = nullptr;
    c_ctrl_textbox* m_earning = nullptr;
};
