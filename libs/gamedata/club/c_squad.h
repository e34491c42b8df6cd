// c_squad: a club's squad players, owned and kept under their names, with sorted views
// for the club screens. c_team_lineup: which squad player stands on each of the 14
// places (0-10 on the pitch, 11-13 on the bench).
#pragma once

#include "libs/gamedata/cards/CardComboDef.h"

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVStringList.h"

class SoccerDatabase;
class c_squad_player;

class c_squad : public CardComboSquad
{
public:
    c_squad();
    ~c_squad() override;
    c_squad(const c_squad&) = delete;
    c_squad& operator=(const c_squad&) = delete;

    bool add_player(c_squad_player* player);
    // Removes, resets and deletes the player.
    bool remove_player(c_squad_player* player);
    void clear();

    int count() const { return m_players.Count(); }
    c_squad_player* player_at(int i) const; // list (name) order
    c_squad_player* find_by_id(int player_id) const;

    c_squad_player* view_by_type_at(int i) const { return view(m_by_type, i); }
    c_squad_player* view_by_value_at(int i) const { return view(m_by_statistic, i); }
    c_squad_player* view_by_name_at(int i) const { return view(m_by_name, i); }
    c_squad_player* view_by_position_at(int i) const { return view(m_by_position, i); }
    c_squad_player* view_by_rating_at(int i) const { return view(m_by_rating, i); }
    void sort_views();

    bool holds_card(int card_id) const;
    bool card_in_lineup(int card_id) const;
    // The 14 players with the lowest card IDs, in card ID order.
    bool pick_default_lineup(QNVList* out) const;
    void unplace_all();
    c_squad_player* first_unplaced() const;

    bool any_slots_changed() const;
    // The changed texts of the changed players, separated by ",".
    QNVString changed_slots_text() const;
    void confirm_slots();
    void revert_slots(const SoccerDatabase* database);

    bool ComboHasLinedUpPlayer(int card_id) const override { return card_in_lineup(card_id); }

private:
    static c_squad_player* view(const QNVList& list, int i);

    QNVStringList m_players; // sorted, case ignored; values: owned c_squad_player*
    QNVList m_by_id;
    QNVList m_by_type;
    QNVList m_by_statistic;
    QNVList m_by_name;
    QNVList m_by_position;
    QNVList m_by_rating;
};

class c_team_lineup
{
public:
    static const int kPlaces = 14;

    c_team_lineup();
    void clear();
    void place_player(int place, c_squad_player* player);
    c_squad_player* player_at(int place) const;
    // The player ids of places 0-13 separated by ","; an empty place gives an empty field.
    QNVString to_text() const;
    bool from_text(const QNVString& text, c_squad* squad);

private:
    c_squad_player* m_places[kPlaces];
};
