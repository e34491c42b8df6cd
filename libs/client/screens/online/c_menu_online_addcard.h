// c_menu_online_addcard: the card choice dialog. A club screen that puts one of the club's
// owned cards into a place passes the header, the message, the confirm button's caption, the
// kind of card and its candidates (card definitions and owned counts, parallel lists the
// caller owns); the dialog lists them with their pictures and values in the kind's list view,
// keeps the selected one as the chosen card of that kind and ends with 0 (confirm) or 1
// (cancel). On 0 the caller reads the chosen card through the getter of its kind.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"

class BasicCardDef;
class BonusCardDef;
class CoachCardDef;
class DoctorCardDef;
class MoveCardDef;
class PlayerCardDef;
class QNVList;
class SponsorCardDef;
class TrainerCardDef;
class c_ctrl_listview;
class c_ctrl_text;
class c_ctrl_textbox;
class c_ctrl_textbutton;

// The candidates of one kind: card definitions and, at the same index, the owned count.
struct card_candidates
{
    const QNVList* cards = nullptr;
    const QNVList* counts = nullptr;
};

class c_menu_online_addcard : public c_menu_screen
{
public:
    enum
    {
        KIND_PLAYER = 0,
        KIND_MOVE = 1,
        KIND_BONUS = 2,
        KIND_DOCTOR = 3,
        KIND_TRAINER = 4,
        KIND_COACH = 5,
        KIND_SPONSOR = 6,
        KIND_COUNT = 7
    };

    c_menu_online_addcard();

    // Header, message (style 0) and the confirm button's caption; nothing before the script.
    void set_texts(const QNVString& header, const QNVString& message, const QNVString& caption);
    // The kind offered and the candidates of every kind (only the kind's own are read); the
    // kind's group shows, the others hide. A kind outside 0 to 6 changes nothing.
    void set_kind(int kind, const card_candidates candidates[KIND_COUNT]);
    int get_kind() const { return m_kind; }

    const PlayerCardDef* get_player_card() const;
    const MoveCardDef* get_move_card() const;
    const BonusCardDef* get_bonus_card() const;
    const DoctorCardDef* get_doctor_card() const;
    const TrainerCardDef* get_trainer_card() const;
    const CoachCardDef* get_coach_card() const;
    const SponsorCardDef* get_sponsor_card() const;
    c_ctrl_listview* get_list(int kind) const
    {
        return kind >= 0 && kind < KIND_COUNT ? m_lists[kind] : nullptr;
    }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_click(c_control* control) override;
    void on_select(c_control* control) override;
    void on_fill_row(c_control* list, const ctrl_row_info& row) override;

private:
    const BasicCardDef* candidate(int kind, int index) const;
    int candidate_count(int kind, int index) const;
    void fill_player_row(const PlayerCardDef& card, int count, const ctrl_row_info& row);
    void fill_row_of_kind(int kind, const BasicCardDef& card, int count, const ctrl_row_info& row);
    QNVString effect_text(const QNVString& title, const QNVString& description, bool with_description) const;

    int m_kind = KIND_PLAYER;
    card_candidates m_candidates[KIND_COUNT];
    const BasicCardDef* m_chosen[KIND_COUNT] = {};
    c_control* m_panel = nullptr;
    c_ctrl_text* m_header = nullptr;
    c_ctrl_textbox* m_message = nullptr;
    c_ctrl_textbutton* m_confirm = nullptr;
    c_control* m_cancel = nullptr;
    c_control* m_groups[KIND_COUNT] = {};
    c_ctrl_listview* m_lists[KIND_COUNT] = {};
};
