/*
 * Builds the move, medic and coach card lists from the database and finds a card by its id. The
 * init of a list keeps the database pointer, runs the list's own load and marks the list
 * initialised when that succeeds. Cards are stored under keys local to their list, so the lookup
 * by id first takes off the base of the range, while the card itself is created with the full id.
 */
#include "libs/match_engine/player/c_fb_cardlist.h"

#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/c_fb_team_card.h"

#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
const int kMissing = 5002;
// 20007 - 20000 = 7, the key get_card arrives at for the substitution's id.
const int kSubstitutionKey = FB_CARD_SUBSTITUTION - FB_CARD_COACH_BASE;
} // namespace

c_fb_cardlist_baseclass::c_fb_cardlist_baseclass()
    : m_database(nullptr)
{
}

c_fb_cardlist_baseclass::~c_fb_cardlist_baseclass()
{
}

int c_fb_cardlist_baseclass::set_initialized()
{
    state = 1;
    return 0;
}

int c_fb_cardlist_baseclass::release(bool force)
{
    if (!is_initialized() && !force)
        return 0;
    debug_msg("Releasing <%s>\n", name.c_str());
    set_uninitialized();
    return 1;
}

void c_fb_cardlist_baseclass::make_card(const QNVString& card_name, c_fb_card& card,
                                        const CardEffectDef& effect)
{
    card.fill(card_name, effect);
}

int c_fb_cardlist_baseclass::init(const SoccerDatabase* database)
{
    m_database = database;
    // The loads read the database without testing it, so a null one has to stop here.
    if (!m_database || load() != 0)
        return kFailure;
    return set_initialized();
}

CAppRCPtr<c_fb_card> c_fb_cardlist_baseclass::get_card(int key) const
{
    // Searched with find, as operator[] would insert an empty card for an unknown key.
    const auto found = m_cards.find(key);
    return found == m_cards.end() ? CAppRCPtr<c_fb_card>() : found->second;
}

void c_fb_cardlist_baseclass::store(int key, c_fb_card* card)
{
    // The map's counted pointer takes hold of the card; one already stored under that key is let
    // go.
    m_cards[key] = card;
}

c_fb_move_cards::c_fb_move_cards()
{
    name = "c_fb_move_cards";
}

int c_fb_move_cards::load()
{
    const int n = m_database->CardCount(SoccerDatabase::kMove);
    for (int i = 1; i <= n; ++i)
    {
        c_fb_card* card = new c_fb_card(i);
        const MoveCardDef* definition = m_database->GetMoveCard(i);
        // A number without a definition or an effect still gets its card, unfilled, so the keys 1
        // to n are all present.
        if (definition && definition->Effect)
            make_card(definition->Name, *card, *definition->Effect);
        store(i, card);
    }
    // Stored after the loop, so these two would replace database cards with the same numbers.
    add_virtual_card(FB_CARD_AUTO_STEAL, "CE1000", "AUTO_STEAL", "CARD_STEAL");
    add_virtual_card(FB_CARD_KEEPER_STEAL, "CE1001", "KEEPER_STEAL", "CARD_KEEPER_STEAL");
    return 0;
}

void c_fb_move_cards::add_virtual_card(int card_id, const char* effect_name, const char* card_name,
                                       const char* card_label)
{
    const CardEffectDef* effect = m_database->GetCardEffect(effect_name);
    // A missing effect costs just this card: it is logged and the load goes on.
    if (!effect)
    {
        error_msg("(%d) Unable to create virtual card %s (%d)\n", __LINE__, card_label, card_id);
        return;
    }
    c_fb_card* card = new c_fb_card(card_id);
    make_card(card_name, *card, *effect);
    store(card_id, card);
}

c_fb_medic_cards::c_fb_medic_cards()
{
    name = "c_fb_medic_cards";
}

int c_fb_medic_cards::load()
{
    const int n = m_database->CardCount(SoccerDatabase::kDoctor);
    for (int i = 1; i <= n; ++i)
    {
        // Medic number 3 gets the id 10003 but is stored under key 3.
        c_fb_card* card = new c_fb_card(FB_CARD_MEDIC_BASE + i);
        const DoctorCardDef* definition = m_database->GetDoctorCard(i);
        // The number is padded to two digits: 3 looks up MEDIC_03.
        const CardEffectDef* effect = m_database->GetCardEffect(QNVString::Format("MEDIC_%02d", i));
        if (definition && effect)
            make_card(definition->MatchEffect.EffectNaam, *card, *effect);
        store(i, card);
    }
    return 0;
}

c_fb_coach_cards::c_fb_coach_cards()
{
    name = "c_fb_coach_cards";
}

int c_fb_coach_cards::load()
{
    const int n = m_database->CardCount(SoccerDatabase::kCoach);
    for (int i = 1; i <= n; ++i)
    {
        c_fb_card* card = new c_fb_card(FB_CARD_COACH_BASE + i);
        const CoachCardDef* definition = m_database->GetCoachCard(i);
        const CardEffectDef* effect = m_database->GetCardEffect(QNVString::Format("COACH_%02d", i));
        if (definition && effect)
            make_card(definition->MatchEffect.EffectNaam, *card, *effect);
        store(i, card);
    }
    // The substitution takes key 7, in place of a coach card 7.
    const CardEffectDef* effect = m_database->GetCardEffect("Wissel");
    if (!effect)
    {
        error_msg("(%d) Unable to create virtual card Wissel\n", __LINE__);
        // The load still succeeds without the substitution, and a coach card 7 then keeps its key.
        return 0;
    }
    c_fb_card* card = new c_fb_card(FB_CARD_SUBSTITUTION);
    make_card("Wissel", *card, *effect);
    store(kSubstitutionKey, card);
    return 0;
}

int fb_match_cards::init(const SoccerDatabase* database)
{
    c_fb_cardlist_baseclass* const lists[] = {&move_cards, &coach_cards, &medic_cards};
    for (c_fb_cardlist_baseclass* list : lists)
    {
        // Lists after the failing one stay unloaded.
        if (list->init(database) != 0)
        {
            debug.error_msg(" %s(%d) : error : could not initialize move cards dbase\n", __FILE__, __LINE__);
            return kMissing;
        }
    }
    return 0;
}

CAppRCPtr<c_fb_card> fb_match_cards::get_card(int card_id) const
{
    // The highest range is tested first, since a coach id would also pass as a medic one. 20007
    // becomes coach key 7, 10003 medic key 3, and 1000 stays move key 1000.
    if (card_id >= FB_CARD_COACH_BASE)
        return coach_cards.get_card(card_id - FB_CARD_COACH_BASE);
    if (card_id < FB_CARD_MEDIC_BASE)
        return move_cards.get_card(card_id);
    return medic_cards.get_card(card_id - FB_CARD_MEDIC_BASE);
}

c_fb_player_card* c_fb_move_cards::make_player_card(int number) const
{
    // The temporary pointer lasts until the call returns; after that the list's own reference
    // keeps the card.
    return fb_make_player_card(get_card(number).get());
}

c_fb_team_card* c_fb_medic_cards::make_team_card(int number) const
{
    CAppRCPtr<c_fb_card> card = get_card(number);
    return card ? new c_fb_team_card(card.get()) : nullptr;
}

c_fb_team_card* c_fb_coach_cards::make_team_card(int number) const
{
    CAppRCPtr<c_fb_card> card = get_card(number);
    return card ? new c_fb_team_card(card.get()) : nullptr;
}
