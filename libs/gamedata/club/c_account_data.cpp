// The club record: construction, reset, the server texts and the tickets.
#include "libs/gamedata/club/c_account_data.h"

#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/find_key_value.h"
#include "libs/gamedata/club/c_squad_player.h"

#include <cstdint>

namespace
{

// The card database's kind of each club kind.
const int kDatabaseKind[c_account_data::kKinds] = {
    SoccerDatabase::kPlayer,     SoccerDatabase::kBonus,  SoccerDatabase::kMove,     SoccerDatabase::kDoctor,
    SoccerDatabase::kTrainer,    SoccerDatabase::kCoach,  SoccerDatabase::kBuilding, SoccerDatabase::kSponsor,
    SoccerDatabase::kFoodDrinks, SoccerDatabase::kFanshop};

// Keys of the owned lists in reading order, with their club kinds; the removed keys follow
// the same order.
struct CardListKey
{
    // The owned key fills cards[kind]; the removed key fills cards[kRemoved + kind].
    const char* owned;
    const char* removed;
    int kind;
};

// The row order matters: update_card_lists reads the first eight rows only, so the food and drinks
// row and the fanshop row must stay last.
const CardListKey kCardListKeys[c_account_data::kKinds] = {
    {"mcards", "mrmv", c_account_data::kMove},         {"bcards", "brmv", c_account_data::kBonus},
    {"pcards", "prmv", c_account_data::kPlayer},       {"dcards", "drmv", c_account_data::kDoctor},
    {"tcards", "trmv", c_account_data::kTrainer},      {"ccards", "crmv", c_account_data::kCoach},
    {"bdcards", "bdrmv", c_account_data::kBuilding},   {"scards", "srmv", c_account_data::kSponsor},
    {"fdcards", "fdrmv", c_account_data::kFoodDrinks}, {"fcards", "frmv", c_account_data::kFanshop}};

// Semicolons part the key=value pairs. Inside a value, commas part the entries and colons the
// fields of an entry, so each level is split on its own.
void SplitPairs(const QNVString& aText, QNVStringList& aLines)
{
    aLines.Split(aText, ';');
}

// aDefault decides what a missing key does. The update functions mostly pass the field's present
// value to keep it, while parse_account_reply passes a fixed start value.
int ReadInt(const QNVStringList& aLines, const char* aKey, int aDefault)
{
    return find_key_value(aLines, aKey).ToInt(aDefault);
}

// Undoes the packing done in add_tickets, where the count itself is stored as the pointer value.
int TicketCount(void* aValue)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(aValue));
}

} // namespace

c_account_data::c_account_data()
    : file_flag(0)
    , ecrdcnt(0)
    , lobby_status_flag(1)
    , refuse_challenges(0)
    , team_side(1)
    , score_at_full(0)
    , won_at_full(0)
    , lost_at_full(0)
    , drawn_at_full(0)
    , credits_at_full(0)
    , pmax(22)
    , cmax(1)
    , dmax(1)
    , tmax(1)
    , fdmax(1)
    , fmax(1)
    , wtrib(1)
    , otrib(1)
    , ntrib(1)
    , ztrib(1)
    , fooddrinks(3)
    , fanshops(3)
    , sponsors(4)
    , m_database(nullptr)
{
    // Gives the scores, rank, credits and notices that are missing from the list above their first
    // values; without this call they would be read uninitialized.
    reset();
}

c_account_data::~c_account_data()
{
    reset();
}

// Empties the login data, scores, tickets and line-up. The cards, squad, staff, capacities and the
// _at_full values are left alone; parse_account_reply is what replaces those.
void c_account_data::reset()
{
    file_flag = 0;
    account_name = email = password = world_name = QNVString();
    gmwon = gmdraw = gmlost = tmwon = tmscore = tscore = ntscore = gmscore = 0;
    cpwon = cpscore = cscore = ncscore = 0;
    rank = credits = shirt = maflag = 0;
    score_gained = won_gained = lost_gained = drawn_gained = credits_gained = 0;
    tactic = QNVString();
    new_league_notice = new_star_notice = new_elite_notice = 0;
    lobby_status_flag = 1;
    refuse_challenges = 0;
    tickets.Clear();
    lineup.clear();
}

// One card-count list from a run of hex pairs: pair i is the count of card ID i.
bool c_account_data::read_card_counts(const QNVStringList& lines, const char* key, int list, int kind)
{
    // Without a database no ID can be checked, so the read is refused before the old list is
    // touched.
    if (!m_database)
        return false;
    // list says where the counts are stored and kind says how the IDs are checked. They differ for
    // the removed lists and for the buildings in use.
    c_card_count_list& counts = cards[list];
    counts.clear();
    const QNVString value = find_key_value(lines, key);
    // Integer division ignores an odd last character. A missing key gives 0 pairs, which leaves
    // the list empty and still counts as success.
    const int pairs = value.Length() / 2;
    for (int i = 0; i < pairs; ++i)
    {
        const int count = QNVHexPairToByte(value.c_str() + 2 * i);
        // The text "020001" gives two of card 1, none of card 2 and one of card 3. Zero counts
        // only hold the place of their ID and are not stored.
        if (count != 0)
            counts.add(i + 1, count);
    }
    for (int i = 0; i < counts.size(); ++i)
    {
        // One ID the database does not know makes the whole list invalid. It is emptied and not
        // cut short, and the old content is already gone.
        if (!club_card(kind, counts.get_at(i)))
        {
            counts.clear();
            return false;
        }
    }
    return true;
}

// Rebuilds the record from a full server text. Failure returns at once without undoing earlier
// steps, so after false the record may be half old and half new and should not be used.
bool c_account_data::parse_account_reply(const QNVString& text)
{
    QNVStringList lines;
    SplitPairs(text, lines);
    for (const CardListKey& key : kCardListKeys)
    {
        // These reads come first and fail without a database, so the later steps can count on
        // m_database being set.
        if (!read_card_counts(lines, key.owned, key.kind, key.kind))
            return false;
    }
    for (const CardListKey& key : kCardListKeys)
    {
        if (!read_card_counts(lines, key.removed, kRemoved + key.kind, key.kind))
            return false;
    }
    // The buildings in use have their own list but are checked as ordinary building cards.
    if (!read_card_counts(lines, "bused", kBuildingsInUse, kBuilding))
        return false;

    // Field i here is read with key i of the array below. Both arrays and the loop's limit of 16
    // must change together.
    int* const statistics[] = {&gmwon, &gmlost,  &gmdraw, &tmwon,   &tmscore, &tscore, &ntscore, &gmscore,
                               &cpwon, &cpscore, &cscore, &ncscore, &maflag,  &rank,   &credits, &shirt};
    const char* const statistic_keys[] = {"gmwon",   "gmlost",  "gmdraw",  "tmwon",   "tmscore", "tscore",
                                          "ntscore", "gmscore", "cpwon",   "cpscore", "cscore",  "ncscore",
                                          "maflag",  "rank",    "credits", "shirt"};
    for (int i = 0; i < 16; ++i)
        *statistics[i] = ReadInt(lines, statistic_keys[i], 0);
    tactic = find_key_value(lines, "tactic");
    if (tactic.IsEmpty())
        tactic = "4-3-3";
    // Starting values for the session. update_account_result and update_credits subtract them to
    // get the gained figures, so they must be taken after the statistics are read.
    score_at_full = cpscore + gmscore + tmscore;
    won_at_full = gmwon;
    lost_at_full = gmlost;
    drawn_at_full = gmdraw;
    credits_at_full = credits;

    // The line-up must not keep players the squad is about to delete.
    lineup.clear();
    squad.clear();
    const QNVString players = find_key_value(lines, "players");
    if (!players.IsEmpty())
    {
        QNVStringList entries;
        entries.Split(players, ',');
        for (int i = 0; i < entries.Count(); ++i)
        {
            // A player id names one player: the line-up and every later update find
            // players by it, so a reply naming an id twice is refused like a bad entry.
            c_squad_player* player = new c_squad_player();
            // The order of the tests matters: from_entry has to set player_id before find_by_id
            // can look for a duplicate, and add_player comes last because it hands the player to
            // the squad.
            if (!player->from_entry(entries.Key(i), m_database) || squad.find_by_id(player->player_id) ||
                !squad.add_player(player))
            {
                // A refused player does not belong to the squad yet, so it is deleted here, while
                // squad.clear() drops those already added.
                delete player;
                squad.clear();
                return false;
            }
        }
    }
    coaches.parse_code(find_key_value(lines, "coaches"), m_database);
    // A bad trainer or doctor text fails the whole reply. The results of the coach, food and
    // drinks, fanshop and sponsor parsers are not looked at.
    if (!trainers.parse(find_key_value(lines, "trainers"), m_database))
        return false;
    if (!doctors.parse(find_key_value(lines, "doctors"), m_database))
        return false;
    fooddrinks.parse_fooddrinks(find_key_value(lines, "fooddrinks"), m_database);
    fanshops.parse_fanshops(find_key_value(lines, "fanshops"), m_database);
    sponsors.parse_sponsors(find_key_value(lines, "sponsors"), m_database);

    const QNVString held = find_key_value(lines, "utickets");
    if (!held.IsEmpty())
    {
        QNVStringList names;
        // Each name stands for one ticket, so "a,b,a" gives two of a and one of b. add_tickets
        // adds to counts already held, which reset() empties.
        names.Split(held, ',');
        for (int i = 0; i < names.Count(); ++i)
            add_tickets(names.Key(i).Trim(), 1);
    }
    pmax = ReadInt(lines, "pmax", 22);
    // Paired by index with capacity_keys, as the statistics are above; the loop's limit of 9
    // belongs to both arrays.
    int* const capacities[] = {&cmax, &tmax, &dmax, &fdmax, &fmax, &wtrib, &otrib, &ntrib, &ztrib};
    const char* const capacity_keys[] = {"cmax",  "tmax",  "dmax",  "fdmax", "fmax",
                                         "wtrib", "otrib", "ntrib", "ztrib"};
    for (int i = 0; i < 9; ++i)
        *capacities[i] = ReadInt(lines, capacity_keys[i], 1);
    ecrdcnt = ReadInt(lines, "ecrdcnt", 0);
    const QNVString elite = find_key_value(lines, "ecrdnew");
    // Uses the ecrdcnt read just above. The notice needs a count of at least 3 and an ecrdnew
    // value that is present and not -1.
    if (!elite.IsEmpty() && elite.ToInt(-1) != -1 && ecrdcnt >= 3)
        new_elite_notice = 1;
    // Read last because the line-up refers to squad players, who must all be in place by now. Its
    // result decides the result of the whole parse.
    return lineup.from_text(find_key_value(lines, "formation"), &squad);
}

bool c_account_data::update_rank_scores(const QNVString& text)
{
    if (!m_database)
        return false;
    QNVStringList lines;
    SplitPairs(text, lines);
    // Cleared on each call, so a notice describes only the change this text brought.
    new_league_notice = new_star_notice = new_elite_notice = 0;
    // -1 marks a missing rank, in which case the old rank stays and no league or star notice is
    // raised.
    const int new_rank = ReadInt(lines, "rank", -1);
    if (new_rank != -1)
    {
        // The tens part of the rank is compared first. From 34 to 41 it goes from 3 to 4 and
        // raises the league notice. From 34 to 35 it stays 3, so a star notice follows if the
        // stars of rank 35 are even. One call raises only one of the two.
        if (new_rank / 10 != rank / 10)
            new_league_notice = 1;
        else if (new_rank != rank && SoccerDatabase::StarsOfRank(new_rank) % 2 == 0)
            new_star_notice = 1;
        // Stored after the comparisons, which need the old rank.
        rank = new_rank;
    }
    const int new_count = ReadInt(lines, "ecrdcnt", ecrdcnt);
    // Raised only when the count passes from below 3 to 3 or more: 2 to 3 raises it, 3 to 4 does
    // not.
    if (new_count != ecrdcnt && new_count >= 3 && ecrdcnt < 3)
        new_elite_notice = 1;
    ecrdcnt = new_count;
    tscore = ReadInt(lines, "tscore", tscore);
    cscore = ReadInt(lines, "cscore", cscore);
    ntscore = ReadInt(lines, "ntscore", ntscore);
    ncscore = ReadInt(lines, "ncscore", ncscore);
    return true;
}

bool c_account_data::update_credits(const QNVString& text)
{
    QNVStringList lines;
    SplitPairs(text, lines);
    credits = ReadInt(lines, "credits", credits);
    // Measured from the full reply's value, not from the last update, so repeated updates do not
    // add up.
    credits_gained = credits - credits_at_full;
    return true;
}

bool c_account_data::update_card_lists(const QNVString& text)
{
    QNVStringList lines;
    SplitPairs(text, lines);
    // Covers the first eight rows of kCardListKeys; the owned food and drinks and fanshop lists
    // and all removed lists are not touched. On failure the lists read before it stay replaced and
    // the credits are not updated.
    for (int i = 0; i < 8; ++i)
    {
        if (!read_card_counts(lines, kCardListKeys[i].owned, kCardListKeys[i].kind, kCardListKeys[i].kind))
            return false;
    }
    credits = ReadInt(lines, "credits", 0);
    return true;
}

// Applies the result of a match: new totals, gained figures, changed players and staff, then the
// prize. Keys that are absent leave their fields as they were. A malformed entry returns false,
// but the changes made before it remain.
bool c_account_data::update_account_result(const QNVString& text, int lobby_kind, int prize_type,
                                           int prize_value, const QNVString& ticket_name)
{
    QNVStringList lines;
    SplitPairs(text, lines);
    gmwon = ReadInt(lines, "won", gmwon);
    gmlost = ReadInt(lines, "lost", gmlost);
    gmdraw = ReadInt(lines, "draw", gmdraw);
    gmscore = ReadInt(lines, "gmscore", gmscore);
    cpwon = ReadInt(lines, "cpwon", cpwon);
    cpscore = ReadInt(lines, "cpscore", cpscore);
    tmwon = ReadInt(lines, "tmwon", tmwon);
    tmscore = ReadInt(lines, "tmscore", tmscore);
    credits = ReadInt(lines, "credits", credits);
    // With 100 points at the full reply and 112 now, the gain is 12. The starting values are not
    // moved, so later results show the gain since that reply.
    score_gained = cpscore + gmscore + tmscore - score_at_full;
    won_gained = gmwon - won_at_full;
    lost_gained = gmlost - lost_at_full;
    drawn_gained = gmdraw - drawn_at_full;
    credits_gained = credits - credits_at_full;

    QNVStringList entries;
    const QNVString players = find_key_value(lines, "players");
    if (!players.IsEmpty())
        entries.Split(players, ',');
    for (int i = 0; i < entries.Count(); ++i)
    {
        QNVStringList fields;
        fields.Split(entries.Key(i), ':');
        // Seven fields, or eight when an XP code follows. A wrong number fails the call, while a
        // well-formed entry for an unknown player is just skipped.
        if (fields.Count() != 7 && fields.Count() != 8)
            return false;
        c_squad_player* player = squad.find_by_id(fields.Key(0).ToInt(-1));
        if (!player)
            continue;
        // The entry does not follow the numbering of the statistics: the order is id, statistic1,
        // 3, 4, form, experience and then statistic2.
        player->statistic1 = fields.Key(1).ToInt(player->statistic1);
        player->statistic3 = fields.Key(2).ToInt(player->statistic3);
        player->statistic4 = fields.Key(3).ToInt(player->statistic4);
        player->form = fields.Key(4).ToInt(player->form);
        player->experience = fields.Key(5).ToInt(player->experience);
        player->statistic2 = fields.Key(6).ToInt(player->statistic2);
        // An entry without the eighth field passes empty text as the code, so read_xp_code is
        // called for each known player.
        player->read_xp_code(fields.Count() == 8 ? fields.Key(7) : QNVString(), m_database);
    }

    // Both lists are handled through their c_staff_list base, so one loop serves doctors and
    // trainers, whose entries have the same layout.
    c_staff_list* const staff[] = {&doctors, &trainers};
    const char* const staff_keys[] = {"doctors", "trainers"};
    for (int s = 0; s < 2; ++s)
    {
        const QNVString value = find_key_value(lines, staff_keys[s]);
        // The list is shared with the player entries above, which would otherwise be read again
        // when this key is missing.
        entries.Clear();
        if (!value.IsEmpty())
            entries.Split(value, ',');
        for (int i = 0; i < entries.Count(); ++i)
        {
            QNVStringList fields;
            fields.Split(entries.Key(i), ':');
            // The five fields are the item's number, then progress and uses for a, then progress
            // and uses for b.
            if (fields.Count() != 5)
                return false;
            c_staff_item* item = staff[s]->find_by_number(fields.Key(0).ToInt(-1));
            if (!item)
                continue;
            item->progress_a = fields.Key(1).ToInt(item->progress_a);
            item->uses_a = fields.Key(2).ToInt(item->uses_a);
            item->progress_b = fields.Key(3).ToInt(item->progress_b);
            item->uses_b = fields.Key(4).ToInt(item->uses_b);
        }
    }

    const QNVString new_tactic = find_key_value(lines, "tactic");
    if (!new_tactic.IsEmpty())
        tactic = new_tactic;
    const QNVString formation = find_key_value(lines, "formation");
    // Done after the player updates and only when a formation was sent; otherwise the present
    // line-up stays.
    if (!formation.IsEmpty())
        lineup.from_text(formation, &squad);

    // A missing or zero pricecnt means that there is no prize, and the ticket and prize arguments
    // are then ignored.
    if (ReadInt(lines, "pricecnt", 0) == 0)
        return true;
    const int n = ReadInt(lines, "pricecnt", 1);
    if (!ticket_name.IsEmpty())
        add_tickets(ticket_name, n);
    if (prize_type == 1)
    {
        // The lobby kind decides which score gets the points. They are added to score_gained as
        // well because that was worked out before the prize.
        if (lobby_kind == 1)
        {
            tmscore += n * prize_value;
            score_gained += n * prize_value;
        }
        else if (lobby_kind == 2)
        {
            cpscore += n * prize_value;
            score_gained += n * prize_value;
        }
    }
    else if (prize_type == 2)
    {
        credits += n * prize_value;
    }
    else if (prize_type >= 3 && prize_type <= 12)
    {
        // Types 3 to 12 stand for club kinds 0 to 9, and prize_value is the card ID here. Type 5
        // with value 40 and n of 2 adds two of card 40 to cards[2].
        cards[prize_type - 3].add(prize_value, n);
    }
    return true;
}

int c_account_data::ticket_count(const QNVString& name) const
{
    for (int i = 0; i < tickets.Count(); ++i)
    {
        if (tickets.Key(i).CompareNoCase(name) == 0)
            return TicketCount(tickets.Value(i));
    }
    return 0;
}

// Names match without regard to case, as in ticket_count, so one ticket does not get two entries.
// The spelling of the first name added is the one kept.
void c_account_data::add_tickets(const QNVString& name, int n)
{
    for (int i = 0; i < tickets.Count(); ++i)
    {
        if (tickets.Key(i).CompareNoCase(name) == 0)
        {
            // The sum is packed into the pointer value again; TicketCount is the matching way to
            // read it.
            tickets.SetValue(
                i, reinterpret_cast<void*>(static_cast<intptr_t>(TicketCount(tickets.Value(i)) + n)));
            return;
        }
    }
    tickets.AddWithValue(name, reinterpret_cast<void*>(static_cast<intptr_t>(n)));
}

// Lowers the starting value too, so that spending does not show up as a loss. With credits at 500
// and a start of 450 the gain is 50; after spending 100 it is 400 - 350, still 50.
void c_account_data::spend_credits(int n)
{
    credits -= n;
    credits_at_full -= n;
}

const BasicCardDef* c_account_data::club_card(int kind, int card_id) const
{
    // The range test protects the index into kDatabaseKind, and callers such as can_add_card rely
    // on it before they index cards.
    if (!m_database || kind < 0 || kind >= kKinds)
        return nullptr;
    // Club kinds and database kinds are separate numberings, so a club kind must go through the
    // table and not straight to GetCard.
    return m_database->GetCard(kDatabaseKind[kind], card_id);
}
