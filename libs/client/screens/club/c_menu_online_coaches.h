// c_menu_online_coaches: the club's three ordered coach slots, a sub-screen of the club hub.
// One row per usable slot (the coach building's level); each row fills its slot from the free
// coach cards (card choice dialog, request 5200), empties it (removal question, 5201) or moves
// its coach to another slot. The building's next level is bought as on the other staff
// screens. Moves stay local until one save of the slot order (5202 through the club save
// dialog), which runs before the hub closes the screen and before an add or a removal; a
// cancelled save puts the saved order back.
#pragma once

#include "libs/client/screens/club/c_menu_club_card_slots.h"

class c_ctrl_textbox;

class c_menu_online_coaches : public c_menu_club_card_slots
{
public:
    enum
    {
        ACTION_SLOTS_SAVED = ACTION_OWN
    };
    enum
    {
        THEN_RESUME = 0,
        THEN_ADD = 1,
        THEN_REMOVE = 2
    };

    c_menu_online_coaches();

    bool may_close() override;
    bool on_key_down(int key) override;
    void on_click(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

    QNVString remove_text(const c_card_slot_entry& entry, int slot) const override;
    QNVString save_text() const;

protected:
    void show_all(int select) override;
    void show_detail() override;
    void update_buttons() override;

private:
    const c_card_slot_entry* entry_at(int slot) const override;
    bool bind_slots() override;
    bool send_chosen() override;
    bool send_removal() override;
    bool on_own_result(int result, int action) override;

    int level() const;
    void fill_list(int select);
    void move_coach(int from, int to);
    void save_slots(int follow);
    void after_save(bool failed);

    int m_follow_up = THEN_RESUME;

    c_control* m_upgrade = nullptr;
    c_control* m_earning = nullptr;
    c_ctrl_textbox* m_building_text = nullptr;
};
