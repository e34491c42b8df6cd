// c_menu_club_places: what the club's building screens (staff, coaches, sponsors, stadium and
// commerce) share: the club record, the opening (the screen shown anew, its first row
// selected), the list whose selection shows the detail and the buttons, the action state with
// its two ends (idle gives the main screen and the hub their input back and the list the
// focus; leave asks the hub to leave the club area), the club message, a request through the
// club request dialog, the exit for an update when a request says the client is too old, a
// building's next level through the expansion dialog, the card choice over the free cards and
// the removal question, and the parts their rows and panels share (a card's panel or the
// empty note, the places text, the rows' shading, a removed card booked for its buy-back).
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/foundation/containers/QNVList.h"

#include <functional>
#include <initializer_list>

class BasicCardDef;
class c_account_data;
class c_ctrl_listview;
class c_ctrl_text;
struct club_building;

// The child of that id and kind anywhere below the control; none when missing.
template <class Control>
Control* find_child(c_control* parent, int id)
{
    return parent ? dynamic_cast<Control*>(parent->find_control(id, true)) : nullptr;
}

class c_menu_club_places : public c_menu_screen
{
public:
    enum
    {
        ACTION_IDLE = 0,
        ACTION_LEAVE = 1,
        ACTION_MESSAGE = 2
    };

    int get_action() const { return m_action; }

    void open() override;
    void on_select(c_control* control) override;

protected:
    explicit c_menu_club_places(const char* script_name);

    // Everything the screen shows, its list filled anew with that row selected (the selection
    // shows the detail).
    virtual void show_all(int select) = 0;
    // The selected row's detail and the buttons that depend on it.
    virtual void show_detail() = 0;
    virtual void update_buttons() = 0;

    c_account_data* club() const;
    // The list that takes the focus at idle and whose selection shows the detail.
    void set_focus_list(c_ctrl_listview* list) { m_focus_list = list; }
    void set_action(int action);
    // The club message with the screen's texts; the action becomes message.
    void show_message(const char* header_key, const char* body_key);
    // A request to the club server through the club request dialog; on its way the action
    // becomes the one given. False (nothing sent) for an empty text or a busy dialog.
    bool send(int id, const QNVString& text, const char* header_key, const char* action_key, int action);
    // A failed request (result 2) whose code says the client is too old: the menus exit for
    // the update, and the caller does nothing more.
    bool exits_for_update(int result);
    // The reply to a sent add or removal: once the server has taken it the club record takes
    // the change (apply); a change the record cannot take, or a removal the server did not
    // take, leaves the club area. The action becomes idle.
    void finish_change(int result, bool removal, const std::function<bool()>& apply);

    // The building's next level: the expansion dialog (the action becomes the one given), then
    // request 4000 once it is confirmed (the action becomes the one given), then the level and
    // the payment booked and the screen refreshed with its selection kept once the server has
    // taken it.
    bool ask_upgrade(const club_building& building, int action, const QNVString& part_name = QNVString());
    bool send_upgrade(const club_building& building, int action);
    void apply_upgrade(const club_building& building);

    // The card choice dialog of that kind over the owned cards no slot holds (collect fills
    // them), its texts by the noun; without such cards the message that there are none. The
    // action becomes the one given once the dialog is up.
    void offer_cards(int dialog_kind, const char* noun,
                     const std::function<bool(QNVList*, QNVList*)>& collect, int action);
    // The removal question for the card; the action becomes the one given once it is up.
    void ask_removal(const BasicCardDef& card, const char* noun, const char* name_mark, int action);

    // The card's panel (its full picture and name) shown, or without a card the empty note with
    // the screen's header and body texts.
    void show_card_panel(c_control* panel, c_control* empty, const BasicCardDef* card, const char* header_key,
                         const char* body_key);
    // The screen's "info_slots_1" with the places and the count of those filled.
    void show_places_text(c_ctrl_text* text, int places, const char* count_mark, int filled);
    // The request text of a card put into a slot (slot, version, card, account).
    QNVString slot_card_text(int slot, int card_id) const;
    // A removed card of that kind kept for its buy-back (a card with a price, below the most the
    // club keeps); false when the club record refuses it.
    static bool book_removal(c_account_data& own, int kind, const BasicCardDef& card);
    // A row's parts drawn full for the selected row, dimmed for the others.
    static void shade_row(std::initializer_list<c_control*> parts, bool selected);
    // An income row (a sponsor, a building): its name, text and signed earning power, shaded by
    // its selection. False when the row lacks one of them.
    static bool fill_income_row(const ctrl_row_info& row, const QNVString& name, const QNVString& text,
                                int earning);

    int m_action = ACTION_IDLE;

private:
    c_ctrl_listview* m_focus_list = nullptr;
    // The cards the card choice dialog offers, kept while it shows them.
    QNVList m_free_cards;
    QNVList m_free_counts;
};
