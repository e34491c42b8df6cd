// The match's card lists, one per id range: move cards (below 10000, plus the automatic duel
// cards 1000 and 1001), medic cards (10000-19999, key id - 10000) and coach cards (20000 and
// up, key id - 20000, plus the substitution 20007). Each is built from the card database
// when the match is initialised and owns one reference per card.
#pragma once

#include "libs/match_engine/cards/c_fb_card.h"

#include "libs/foundation/log/c_xni_debug.h"

#include <map>

class CardEffectDef;
class SoccerDatabase;

class c_fb_cardlist_baseclass : public c_xni_debug
{
public:
    c_fb_cardlist_baseclass();
    virtual ~c_fb_cardlist_baseclass();
    c_fb_cardlist_baseclass(const c_fb_cardlist_baseclass&) = delete;
    c_fb_cardlist_baseclass& operator=(const c_fb_cardlist_baseclass&) = delete;

    virtual int set_initialized();
    // Clears the initialised flag (the cards stay); 1 when it was set or forced.
    virtual int release(bool force);
    virtual int load() = 0;
    virtual void make_card(const QNVString& card_name, c_fb_card& card, const CardEffectDef& effect);

    // Keeps the database, fills the vocabulary tables and loads; 10000 when the load fails.
    int init(const SoccerDatabase* database);
    CAppRCPtr<c_fb_card> get_card(int key) const;
    int count() const { return static_cast<int>(m_cards.size()); }

protected:
    void store(int key, c_fb_card* card);

    const SoccerDatabase* m_database;
    std::map<int, CAppRCPtr<c_fb_card>> m_cards;
};

class c_fb_player_card;
class c_fb_team_card;

class c_fb_move_cards : public c_fb_cardlist_baseclass
{
public:
    c_fb_move_cards();
    int load() override;
    // A new player card for the move card of that number, by its type; none without one.
    c_fb_player_card* make_player_card(int number) const;

private:
    void add_virtual_card(int card_id, const char* effect_name, const char* card_name,
                          const char* card_label);
};

class c_fb_medic_cards : public c_fb_cardlist_baseclass
{
public:
    c_fb_medic_cards();
    int load() override;
    // A new team card holding the medic card of that number; none when absent.
    c_fb_team_card* make_team_card(int number) const;
};

class c_fb_coach_cards : public c_fb_cardlist_baseclass
{
public:
    c_fb_coach_cards();
    int load() override;
    // A new team card holding the coach card of that number; none when absent.
    c_fb_team_card* make_team_card(int number) const;
};

// The three lists of a match and the lookup by card id.
class fb_match_cards
{
public:
    // Initialises the move, the coach and the medic list in that order; the first failure
    // logs " %s(%d) : error : could not initialize move cards dbase\n" and answers 5002.
    int init(const SoccerDatabase* database);
    // Ids of 20000 and up from the coach list (key id - 20000), 10000-19999 from the medic
    // list (key id - 10000), smaller ids from the move list; none when absent.
    CAppRCPtr<c_fb_card> get_card(int card_id) const;

    c_xni_debug debug;
    c_fb_move_cards move_cards;
    c_fb_coach_cards coach_cards;
    c_fb_medic_cards medic_cards;
};
