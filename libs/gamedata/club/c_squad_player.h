// c_squad_player: one player of a club's squad: an owned player card brought into the
// team with its own id, name, rank, experience, form and statistics, five bonus slots,
// five attack and five defence move slots and up to ten XP patches. It computes the
// player's attributes from all of these and the position it plays.
#pragma once

#include "libs/gamedata/cards/CardComboDef.h"

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class BasicCardDef;
class BonusCardDef;
class MoveCardDef;
class PlayerCardDef;
class QNVStringList;
class SoccerDatabase;
class XPPatchDef;
class c_squad;
struct c_card_slot_entry;
struct c_tactic;

class c_squad_player : public CardComboPlayer
{
public:
    static const int kSlots = 5;
    static const int kMaxXPPatches = 10;

    c_squad_player();
    ~c_squad_player() override;
    c_squad_player(const c_squad_player&) = delete;
    c_squad_player& operator=(const c_squad_player&) = delete;

    void reset();
    // One entry of the account reply's "players" list (15 or 16 fields split at ':').
    bool from_entry(const QNVString& text, const SoccerDatabase* database);
    // A player bought or made from a card: the reply's "error", "id", "bcards", "mcards".
    bool from_reply(const PlayerCardDef* card, const QNVString& reply, const SoccerDatabase* database);

    void read_bonus_code(const QNVString& code, const SoccerDatabase* database);
    void read_move_code(const QNVString& code, const SoccerDatabase* database);
    void read_xp_code(const QNVString& code, const SoccerDatabase* database);
    QNVString build_move_code() const;
    QNVString build_bonus_code() const;
    bool add_xp_patch(int patch_id, const SoccerDatabase* database);
    int xp_patch_count() const { return m_xp_patches.Count(); }
    const XPPatchDef* xp_patch_at(int i) const { return static_cast<const XPPatchDef*>(m_xp_patches.Get(i)); }

    // Slots n 0-4; none outside.
    const c_card_slot_entry* get_bonus_card(int n) const;
    const c_card_slot_entry* get_attack_move(int n) const;
    const c_card_slot_entry* get_defense_move(int n) const;
    bool set_bonus_card(const BonusCardDef* card, int n);
    bool set_attack_move(const MoveCardDef* card, int n);
    bool set_defense_move(const MoveCardDef* card, int n);
    bool clear_bonus_card(int n);
    bool clear_attack_move(int n);
    bool clear_defense_move(int n);
    bool swap_attack_moves(int a, int b);
    bool swap_defense_moves(int a, int b);
    int count_bonus_cards() const;
    int count_attack_moves() const;
    int count_defense_moves() const;

    bool fits_bonus_slot(const BonusCardDef* card, int n) const;
    bool fits_attack_slot(const MoveCardDef* card, int n) const;
    bool fits_defense_slot(const MoveCardDef* card, int n) const;
    bool holds_bonus_card(int card_id) const;

    // Attributes for a tactic (or none: no position penalty).
    int get_stamina(const c_tactic* tactic) const;
    int get_speed(const c_tactic* tactic) const;
    int get_defense(const c_tactic* tactic) const;
    int get_attack(const c_tactic* tactic) const;
    int get_stealth(const c_tactic* tactic) const;
    int get_shot(const c_tactic* tactic) const;
    int get_accuracy(const c_tactic* tactic) const;
    int get_stun_resistance(const c_tactic* tactic) const;
    float get_rating() const;
    int position_penalty(const c_tactic* tactic) const;
    int get_age() const;

    int collect_combos(QNVStringList& out) const;
    const CardComboDef* list_combo_partners(const QNVStringList* combos) const;

    bool is_changed() const;
    QNVString changed_text() const;
    void confirm();
    void revert(const SoccerDatabase* database);

    // What the combo queries ask.
    int ComboPlayerCardId() const override { return card_id; }
    bool ComboWearsBonusCard(int id) const override { return holds_bonus_card(id); }
    int ComboLineupPosition() const override { return lineup_position; }

    const PlayerCardDef* card;
    int card_id;
    int player_id;
    QNVString name;
    int rank;
    unsigned char status_flag;
    int status_date[3];
    int status_value;
    int statistic1;
    int statistic2;
    int statistic3;
    int statistic4;
    int experience;
    int form;
    int lineup_position;
    c_squad* squad;
    QNVString stored_move_code;
    QNVString stored_name;

private:
    enum Attribute
    {
        kStamina,
        kSpeed,
        kDefense,
        kAttack,
        kStealth,
        kShot,
        kAccuracy,
        kStun
    };
    int attribute(Attribute which, const c_tactic* tactic) const;
    static void put_slot(c_card_slot_entry*& slot, const BasicCardDef* card, int id);
    static void empty_slot(c_card_slot_entry*& slot);
    void clear_slots();

    QNVList m_xp_patches; // const XPPatchDef*, not owned
    c_card_slot_entry* m_bonus[kSlots];
    c_card_slot_entry* m_attack[kSlots];
    c_card_slot_entry* m_defense[kSlots];
};

// The rank factor: 1.0, 1.08, 1.13, 1.17, 1.19 for ranks 1 to 5, else 1.2.
float squad_rank_factor(int rank);
