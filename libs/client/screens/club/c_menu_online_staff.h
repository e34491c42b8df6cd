// c_menu_online_staff: what the doctors and trainers screens (sub-screens of the club hub)
// share. The places of the staff building are listed, one row per staff item; the user buys
// the building's next level (expansion dialog, request 4000), puts a free owned staff card
// into a free place (card choice dialog, add request) and dismisses a staff member (removal
// question, remove request). The club record changes only once the server has taken the
// request; a confirmed change the record cannot take, or a failed dismissal, leaves the club
// area. The two screens differ in their kind (requests, texts, lists) and in how a row and
// the detail panel show the card.
#pragma once

#include "libs/client/screens/club/c_menu_club_places.h"
#include "libs/foundation/containers/QNVList.h"

class BasicCardDef;
class c_account_data;
class c_ctrl_listview;
class c_ctrl_text;
class c_ctrl_textbox;
class c_staff_item;
class c_staff_list;
struct club_building;

// The values by which the doctors and trainers screens differ.
struct staff_screen_kind
{
    const char* section;           // script, window name and language section ("online_doctors")
    const club_building* building; // the staff building
    int card_kind;                 // the card choice dialog's kind
    int club_kind;                 // the club record's card kind (c_account_data::kDoctor ...)
    int add_request;
    int remove_request;
    const char* noun;         // the texts' suffix: "doctor" gives "msg_add_header_doctor"
    const char* name_mark;    // "#doctorname"
    const char* count_mark;   // "#numdoctors"
    const char* empty_header; // panel 300 while the building has places
    const char* empty_body;
    bool binds_add_button;
};

class c_menu_online_staff : public c_menu_club_places
{
public:
    enum
    {
        ACTION_CONFIRM_UPGRADE = 4,
        ACTION_CHOOSE_CARD = 5,
        ACTION_CONFIRM_REMOVE = 6,
        ACTION_UPGRADE_SENT = 10,
        ACTION_ADD_SENT = 11,
        ACTION_REMOVE_SENT = 12
    };

    bool bind_controls() override;
    void on_click(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;
    void on_modal_result(int result) override;

    const staff_screen_kind& kind() const { return m_kind; }
    // The request texts of an add and a removal.
    QNVString add_text(const BasicCardDef& card) const;
    QNVString remove_text(const c_staff_item& item) const;

protected:
    explicit c_menu_online_staff(const staff_screen_kind& kind);

    void show_all(int select) override;
    void show_detail() override;
    void update_buttons() override;

    // The screen's staff list in the club record; none before the settings exist.
    c_staff_list* staff() const;
    c_staff_item* item_at(int index) const;
    // The owned cards of the kind that no place holds.
    bool collect_free_cards(QNVList* cards, QNVList* counts) const;
    int building_ep() const;
    // A row's children; false (row left empty) when one the kind needs is missing.
    virtual bool fill_row(const c_staff_item& item, const ctrl_row_info& row) = 0;
    // The detail panel's kind-specific children for the item.
    virtual void show_card_detail(const c_staff_item& item, c_control* panel) = 0;

private:
    int level() const;
    // The script's frames of the building's places that hold no staff (none: nothing shown).
    void show_free_places(int taken);
    void on_add();
    void on_remove();
    bool apply_add(const QNVString& reply);
    bool apply_remove();

    staff_screen_kind m_kind;
    int m_selected_index = -1;
    c_staff_item* m_selected_item = nullptr;
    const BasicCardDef* m_chosen = nullptr;

    c_ctrl_listview* m_list = nullptr;
    c_control* m_upgrade = nullptr;
    c_control* m_add = nullptr;
    c_control* m_remove = nullptr;
    c_control* m_empty_panel = nullptr;
    c_control* m_detail = nullptr;
    c_control* m_earning = nullptr;
    c_ctrl_textbox* m_building_text = nullptr;
    c_ctrl_text* m_places_text = nullptr;
};

class c_menu_online_doctors : public c_menu_online_staff
{
public:
    c_menu_online_doctors();

protected:
    bool fill_row(const c_staff_item& item, const ctrl_row_info& row) override;
    void show_card_detail(const c_staff_item& item, c_control* panel) override;
};

class c_menu_online_trainers : public c_menu_online_staff
{
public:
    c_menu_online_trainers();

protected:
    bool fill_row(const c_staff_item& item, const ctrl_row_info& row) override;
    void show_card_detail(const c_staff_item& item, c_control* panel) override;
};
