/*
 * Keeps a club's players in one owning list sorted by name, plus six borrowed views that
 * sort_views() refills from that list. Adding or removing a player rebuilds the views; other
 * changes to a player's fields show up in their order only after another sort_views() call. The
 * line-up part holds bare pointers to squad players on 14 places and mirrors each place in the
 * player's lineup_position, so the two sides have to be written together. from_text() rebuilds
 * that pairing from a text of player ids, which it looks up through the squad's id view.
 */
#include "libs/gamedata/club/c_squad.h"

#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_squad_player.h"

namespace
{

const c_squad_player* Player(const void* aItem)
{
    return static_cast<const c_squad_player*>(aItem);
}

int CompareNames(const c_squad_player* aLeft, const c_squad_player* aRight)
{
    return aLeft->name.CompareNoCase(aRight->name);
}

// A player without a card counts as index 4, so the comparison never has to touch a null card.
int TypeOrder(const c_squad_player* aPlayer)
{
    return aPlayer->card ? aPlayer->card->GetPositionIndex() : 4;
}

int ByType(const void* aLeft, const void* aRight)
{
    const int left = TypeOrder(Player(aLeft));
    const int right = TypeOrder(Player(aRight));
    if (left != right)
        return left < right ? -1 : 1;
    return CompareNames(Player(aLeft), Player(aRight));
}

// Highest statistic1 first; players with equal values fall back to name order.
int ByStatistic(const void* aLeft, const void* aRight)
{
    const int left = Player(aLeft)->statistic1;
    const int right = Player(aRight)->statistic1;
    if (left != right)
        return left > right ? -1 : 1;
    return CompareNames(Player(aLeft), Player(aRight));
}

int ByName(const void* aLeft, const void* aRight)
{
    return CompareNames(Player(aLeft), Player(aRight));
}

// The cast turns the unplaced mark -1 into the largest unsigned value, so places 0 to 13 sort
// before it without a special case.
int ByPosition(const void* aLeft, const void* aRight)
{
    // Placed players first in place order, then the unplaced.
    const unsigned int left = static_cast<unsigned int>(Player(aLeft)->lineup_position);
    const unsigned int right = static_cast<unsigned int>(Player(aRight)->lineup_position);
    if (left != right)
        return left < right ? -1 : 1;
    return CompareNames(Player(aLeft), Player(aRight));
}

// Ratings are recomputed for each comparison. Equal attribute sums give exactly the same float, so
// the plain != is enough to send ties to the name order.
int ByRating(const void* aLeft, const void* aRight)
{
    const float left = Player(aLeft)->get_rating();
    const float right = Player(aRight)->get_rating();
    if (left != right)
        return left > right ? -1 : 1;
    return CompareNames(Player(aLeft), Player(aRight));
}

int ById(const void* aLeft, const void* aRight)
{
    const int left = Player(aLeft)->player_id;
    const int right = Player(aRight)->player_id;
    return left < right ? -1 : (left > right ? 1 : 0);
}

int ByCardId(const void* aLeft, const void* aRight)
{
    const int left = Player(aLeft)->card_id;
    const int right = Player(aRight)->card_id;
    return left < right ? -1 : (left > right ? 1 : 0);
}

// The places the default line-up fills, in card ID order.
const int kDefaultPlaces[c_team_lineup::kPlaces] = {0, 1, 2, 3, 4, 11, 5, 6, 7, 12, 13, 8, 9, 10};

} // namespace

c_squad::c_squad()
{
    m_players.SetSorted(true);
    m_players.SetCaseInsensitive(true);
}

c_squad::~c_squad()
{
    clear();
}

c_squad_player* c_squad::view(const QNVList& list, int i)
{
    return static_cast<c_squad_player*>(list.Get(i));
}

c_squad_player* c_squad::player_at(int i) const
{
    return static_cast<c_squad_player*>(m_players.Value(i));
}

// Takes ownership of the player. The squad pointer is set before the views are sorted because
// ByRating works out team combos, which are given that pointer.
bool c_squad::add_player(c_squad_player* player)
{
    if (!player)
        return false;
    player->squad = this;
    m_players.AddWithValue(player->name, player);
    sort_views();
    return true;
}

// Finds the player by pointer, not by id or name. A player that is not in this squad is left
// untouched and false is returned. The views still hold the deleted pointer until sort_views()
// clears and refills them, so nothing may read them in between.
bool c_squad::remove_player(c_squad_player* player)
{
    for (int i = 0; i < m_players.Count(); ++i)
    {
        if (player_at(i) == player)
        {
            m_players.Delete(i);
            player->reset();
            delete player;
            sort_views();
            return true;
        }
    }
    return false;
}

// Only m_players owns the players, so each is deleted once through it; the views merely drop their
// copies of the pointers.
void c_squad::clear()
{
    for (int i = 0; i < m_players.Count(); ++i)
        delete player_at(i);
    m_players.Clear();
    QNVList* views[] = {&m_by_id, &m_by_type, &m_by_statistic, &m_by_name, &m_by_position, &m_by_rating};
    for (QNVList* list : views)
        list->Clear();
}

// Each view is emptied and refilled before sorting, so no old pointer is ever compared. Call this
// after changing an id, name, place, rank or anything else the orders depend on.
void c_squad::sort_views()
{
    struct View
    {
        QNVList* list;
        QNVListCompareFunc order;
    };
    const View views[] = {{&m_by_type, ByType},         {&m_by_statistic, ByStatistic}, {&m_by_name, ByName},
                          {&m_by_position, ByPosition}, {&m_by_rating, ByRating},       {&m_by_id, ById}};
    for (const View& entry : views)
    {
        entry.list->Clear();
        for (int i = 0; i < m_players.Count(); ++i)
            entry.list->Add(player_at(i));
        entry.list->Sort(entry.order);
    }
}

// Binary search over m_by_id, so it finds a player only if that view was sorted after the last
// change to any player_id. With ids 3, 8, 12 and 20, a search for 12 looks at 8, then at 12.
c_squad_player* c_squad::find_by_id(int player_id) const
{
    int low = 0;
    int high = m_by_id.Count() - 1;
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        c_squad_player* player = view(m_by_id, middle);
        if (player->player_id == player_id)
            return player;
        if (player->player_id < player_id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

bool c_squad::holds_card(int card_id) const
{
    for (int i = 0; i < m_players.Count(); ++i)
    {
        if (player_at(i)->card_id == card_id)
            return true;
    }
    return false;
}

bool c_squad::card_in_lineup(int card_id) const
{
    for (int i = 0; i < m_players.Count(); ++i)
    {
        // Several players can share a card ID, so the search goes on past an unplaced one. Bench
        // places 11 to 13 count as in the line-up.
        if (player_at(i)->card_id == card_id && player_at(i)->lineup_position >= 0)
            return true;
    }
    return false;
}

// Sorts all players by card ID, then cuts the list to the first 14. With fewer than 14 players it
// returns false and leaves out as it was. The list only borrows the players.
bool c_squad::pick_default_lineup(QNVList* out) const
{
    if (!out || m_players.Count() < c_team_lineup::kPlaces)
        return false;
    out->Clear();
    for (int i = 0; i < m_players.Count(); ++i)
        out->Add(player_at(i));
    out->Sort(ByCardId);
    out->SetCount(c_team_lineup::kPlaces);
    return true;
}

// Changes only the players' side of the pairing; the line-up's own places have to be cleared along
// with it, as from_text() does.
void c_squad::unplace_all()
{
    for (int i = 0; i < m_players.Count(); ++i)
        player_at(i)->lineup_position = -1;
}

c_squad_player* c_squad::first_unplaced() const
{
    for (int i = 0; i < m_players.Count(); ++i)
    {
        if (player_at(i)->lineup_position < 0)
            return player_at(i);
    }
    return nullptr;
}

bool c_squad::any_slots_changed() const
{
    for (int i = 0; i < m_players.Count(); ++i)
    {
        if (player_at(i)->is_changed())
            return true;
    }
    return false;
}

// Two changed players give, for example, "12:Jan:,15:Piet:". With no changes the text is empty.
QNVString c_squad::changed_slots_text() const
{
    // Separators only between the entries written.
    QNVString text;
    bool written = false;
    for (int i = 0; i < m_players.Count(); ++i)
    {
        const c_squad_player* player = player_at(i);
        if (!player->is_changed())
            continue;
        if (written)
            text += ",";
        text += player->changed_text();
        written = true;
    }
    return text;
}

void c_squad::confirm_slots()
{
    for (int i = 0; i < m_players.Count(); ++i)
        player_at(i)->confirm();
}

// Names may change back here, so the views need sort_views() afterwards to show the restored
// order.
void c_squad::revert_slots(const SoccerDatabase* database)
{
    for (int i = 0; i < m_players.Count(); ++i)
        player_at(i)->revert(database);
}

// ---- line-up ----

c_team_lineup::c_team_lineup()
{
    clear();
}

void c_team_lineup::clear()
{
    for (c_squad_player*& place : m_places)
        place = nullptr;
}

// Puts a player on a place and swaps if it is taken. With A on 2 and B on 5, placing A on 5 moves
// B to 2; if A had no place, B becomes unplaced. A bad place or a null player changes nothing.
void c_team_lineup::place_player(int place, c_squad_player* player)
{
    if (place < 0 || place >= kPlaces || !player)
        return;
    const int former = player->lineup_position;
    // The old place counts only if this line-up really has the player there; otherwise the swap
    // could overwrite somebody else's place.
    const bool former_valid = former >= 0 && former < kPlaces && m_places[former] == player;
    c_squad_player* holder = m_places[place];
    if (holder && holder != player)
    {
        if (former_valid)
        {
            m_places[former] = holder;
            holder->lineup_position = former;
        }
        else
        {
            holder->lineup_position = -1;
        }
    }
    else if (!holder && former_valid)
    {
        // The target was free, so the old place must be emptied or the player would stand on both.
        m_places[former] = nullptr;
    }
    m_places[place] = player;
    player->lineup_position = place;
}

c_squad_player* c_team_lineup::player_at(int place) const
{
    return (place >= 0 && place < kPlaces) ? m_places[place] : nullptr;
}

QNVString c_team_lineup::to_text() const
{
    QNVString text;
    for (int i = 0; i < kPlaces; ++i)
    {
        if (i > 0)
            text += ",";
        if (m_places[i])
            text += QNVString::FromInt(m_places[i]->player_id);
    }
    return text;
}

// Starts by clearing both sides of the pairing, so a false return after that leaves the line-up
// empty or partly filled, not as it was. Empty text asks for the default line-up; other text needs
// exactly 14 fields.
bool c_team_lineup::from_text(const QNVString& text, c_squad* squad)
{
    if (!squad)
        return false;
    clear();
    squad->unplace_all();
    if (text.IsEmpty())
    {
        QNVList picked;
        if (!squad->pick_default_lineup(&picked))
            return false;
        for (int i = 0; i < kPlaces; ++i)
        {
            c_squad_player* player = static_cast<c_squad_player*>(picked.Get(i));
            // Example: the player with the sixth lowest card ID (i = 5) goes to place 11, and the
            // seventh to place 5.
            m_places[kDefaultPlaces[i]] = player;
            player->lineup_position = kDefaultPlaces[i];
        }
        return true;
    }
    QNVStringList fields;
    fields.Split(text, ',');
    // A final empty field is not listed by the splitter.
    if (text.LastChar() == ',')
        fields.Add(QNVString());
    if (fields.Count() != kPlaces)
        return false;
    for (int i = 0; i < kPlaces; ++i)
    {
        const int id = fields.Key(i).ToInt(0);
        c_squad_player* player = id != 0 ? squad->find_by_id(id) : nullptr;
        // An id listed twice keeps its first place only. The second place stays open, as does one
        // with an unknown id, for the loop below to fill.
        if (player && player->lineup_position < 0)
        {
            m_places[i] = player;
            player->lineup_position = i;
        }
    }
    for (int j = 0; j < kPlaces; ++j)
    {
        if (m_places[j])
            continue;
        // Open places are filled in squad list order. Each pick is marked as placed at once, so
        // the next call returns somebody else.
        c_squad_player* player = squad->first_unplaced();
        if (!player)
            return false;
        m_places[j] = player;
        player->lineup_position = j;
    }
    return true;
}
