// c_menu_club_card_slots: what the coaches and sponsors screens (sub-screens of the club hub)
// share: the club's card slots in a list, a free owned card put into a slot (card choice
// dialog, add request), a slot's card taken out (removal question, remove request, the card
// booked for its buy-back) and, for a screen with a building, the building's next level. The
// club record changes only once the server has taken the request; a confirmed change the
// record cannot take, or a failed removal, leaves the club area. The screens differ in their
// kind (requests, texts, the club's slots), their rows and detail, and the coaches in the
// saved order of their slots.
#pragma once

#include "libs/client/screens/club/c_menu_club_places.h"

class c_account_data;
class c_ctrl_listview;
class c_ctrl_text;
class c_menu_online_addcard;
struct c_card_slot_entry;
struct club_building;

// The values by which the coaches and sponsors screens differ.
struct card_slots_kind
{
    const char* section;           // script, window name and language section ("online_coaches")
    const club_building* building; // the building whose level gives the slots; none for fixed slots
    int card_kind;                 // the card choice dialog's kind
    int club_kind;                 // the club record's card kind (c_account_data::kCoach ...)
    int add_request;
    int remove_request;
    const char* noun;      // the texts' suffix: "coach" gives "rqs_add_header_coach"
    const char* name_mark; // "#coachname"
    // The card the card choice dialog chose of the kind.
    const BasicCardDef* (*chosen)(const c_menu_online_addcard& dialog);
    // The owned cards of the kind that no slot holds.
    bool (*collect)(const c_account_data& own, QNVList* cards, QNVList* counts);
    // The card put into the slot (the slot emptied) in the club record; false when it refuses.
    bool (*put)(c_account_data& own, int slot, const BasicCardDef& card);
    bool (*clear)(c_account_data& own, int slot);
};

class c_menu_club_card_slots : public c_menu_club_places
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
        // The first of a screen's own actions.
        ACTION_OWN = 13
    };

    bool bind_controls() override;
    void on_modal_result(int result) override;

    // The request texts of a card put into a slot and of a slot's card taken out.
    QNVString add_text(const BasicCardDef& card, int slot) const;
    virtual QNVString remove_text(const c_card_slot_entry& entry, int slot) const = 0;

protected:
    explicit c_menu_club_card_slots(const card_slots_kind& kind);

    const card_slots_kind& kind() const { return m_kind; }
    // The entry a slot holds; none for an empty slot or one the club does not have.
    virtual const c_card_slot_entry* entry_at(int slot) const = 0;
    // The screen's own controls, bound after the list, the panels and the places text.
    virtual bool bind_slots() = 0;
    // The list's row of a slot whose card has just come in.
    virtual int row_of_slot(int slot) const { return slot; }
    // The chosen card's add (the removal) sent, or what has to come first started; false when
    // nothing was.
    virtual bool send_chosen() { return send_add(); }
    virtual bool send_removal() { return send_remove(); }
    // A reply to one of the screen's own actions; true when it has dealt with it.
    virtual bool on_own_result(int /*result*/, int /*action*/) { return false; }

    // The card choice for the slot; the action becomes ACTION_CHOOSE_CARD.
    void offer_slot(int slot);
    // The removal question for the slot's card (none: nothing); the action becomes
    // ACTION_CONFIRM_REMOVE.
    void ask_slot_removal(int slot);
    bool send_add();
    // The slot chosen must still hold the card chosen: the slots may have moved meanwhile.
    bool send_remove();

    int m_selected_slot = -1;
    const c_card_slot_entry* m_selected_entry = nullptr;
    int m_selected_card = 0;
    const BasicCardDef* m_chosen = nullptr;

    c_ctrl_listview* m_list = nullptr;
    c_control* m_empty_panel = nullptr;
    c_control* m_detail = nullptr;
    c_ctrl_text* m_places_text = nullptr;

private:
    bool apply_add();
    bool apply_remove();

    card_slots_kind m_kind;
};
