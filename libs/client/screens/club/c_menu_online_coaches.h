// c_menu_online_coaches: the club's three ordered coach slots, a sub-screen of the club hub.
// One row per usable slot (the coach building's level); each row fills its slot from the free
// coach cards (card choice dialog, request 5200), empties it (removal question, 5201) or moves
// its coach to another slot. The building's next level is bought as on the other staff
// screens. Moves stay local until one save of the slot order (5202 through the club save
// dialog), which runs before the hub closes the screen and before an add or a removal; a
// cancelled save puts the saved order back.
#pragma once

#include "libs/client/screens/club/c_menu_club_places.h"

class CoachCardDef;
class c_account_data;
class c_ctrl_listview;
class c_ctrl_text;
class c_ctrl_textbox;
struct c_card_slot_entry;

class c_menu_online_coaches : public c_menu_club_places
{
public:
    enum
    {
        ACTION_CONFIRM_UPGRADE = 3,
        ACTION_CHOOSE_CARD = 4,
        ACTION_CONFIRM_REMOVE = 5,
        ACTION_UPGRADE_SENT = 10,
        ACTION_ADD_SENT = 11,
        ACTION_REMOVE_SENT = 12,
        ACTION_SLOTS_SAVED = 13
    };
    enum
    {
        THEN_RESUME = 0,
        THEN_ADD = 1,
        THEN_REMOVE = 2
    };

    c_menu_online_coaches();

    bool bind_controls() override;
    bool may_close() override;
    bool on_key_down(int key) override;
    void on_click(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    QNVString add_text(const CoachCardDef& card, int slot) const;
    QNVString remove_text(const c_card_slot_entry& entry, int slot) const;
    QNVString save_text() const;

protected:
    void show_all(int select) override;
    void show_detail() override;
    void update_buttons() override;

private:
    int level() const;
    const c_card_slot_entry* entry_at(int slot) const;
    void fill_list(int select);
    void move_coach(int from, int to);
    void on_add(int slot);
    void on_remove(int slot);
    void save_slots(int follow);
    void after_save(bool failed);
    bool send_add();
    bool send_remove();
    bool apply_add();
    bool apply_remove();

    int m_follow_up = THEN_RESUME;
    int m_selected_slot = -1;
    const c_card_slot_entry* m_selected_entry = nullptr;
    int m_selected_card = 0;
    const CoachCardDef* m_chosen = nullptr;

    c_ctrl_listview* m_list = nullptr;
    c_control* m_upgrade = nullptr;
    c_control* m_empty_panel = nullptr;
    c_control* m_detail = nullptr;
    c_control* m_earning = nullptr;
    c_ctrl_textbox* m_building_text = nullptr;
    c_ctrl_text* m_places_text = nullptr;
};
