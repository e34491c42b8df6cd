/*
 * Reads player entries and keeps one record per name, whatever its case. Set and Parse both build
 * every record in ReadAll first and hand the finished ones to Apply, so a bad entry leaves the
 * list untouched; Set empties the list in between. The list owns its records, and a pointer to one
 * ends when that player is replaced, removed or cleared.
 */
#include "libs/gamedata/lobby/model/LobbyPlayer.h"

#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/lobby/model/LobbyEvents.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/lobby/server_list_fields.h"

#include <memory>
#include <vector>

namespace
{
// Gives null for a malformed entry. The own club decides the blocked and own marks, and without it
// both keep their initial values.
std::unique_ptr<LobbyPlayer> ReadPlayer(const QNVString& aEntry, SoccerDatabase* aDatabase,
                                        const c_account_data* aOwnClub)
{
    QNVStringList fields;
    if (!split_entry_fields(aEntry, fields, 5, 6))
        return nullptr;
    std::unique_ptr<LobbyPlayer> player(new LobbyPlayer);
    // The order matches fields 1 to 5 of the entry. An entry of 5 fields fills the first four
    // numbers and leaves exclusive_cards at its initial value.
    int* const numbers[] = {&player->rank, &player->tournaments_won, &player->competitions_won,
                            &player->shirt, &player->exclusive_cards};
    for (int i = 0; i < fields.Count() - 1; ++i)
        if (!lobby_int_field(fields.Key(i + 1), 0, 0, kLobbyMaxCount, *numbers[i]))
            return nullptr;
    player->name = fields.Key(0);
    // Comes after the number loop because the league name depends on the rank and the exclusive
    // cards just read.
    if (aDatabase)
        player->league = aDatabase->GetLeagueName(player->rank, player->exclusive_cards);
    if (aOwnClub)
    {
        player->blocked = aOwnClub->blocked.contains(player->name) ? 1 : 0;
        player->own = player->name.ToLower() == aOwnClub->account_name.ToLower() ? 1 : 0;
    }
    // Notices start switched on for the own player and off for the others.
    player->notices = player->own;
    player->club.set_database(aDatabase);
    return player;
}
} // namespace

LobbyPlayerList::LobbyPlayerList()
    : changed(0)
{
    mPlayers.SetCaseInsensitive(true);
    mPlayers.SetSorted(true);
}

LobbyPlayerList::~LobbyPlayerList()
{
    Clear();
}

bool LobbyPlayerList::Set(const QNVString& aText, SoccerDatabase* aDatabase, const c_account_data* aOwnClub,
                          LobbyEvents* aEvents)
{
    // A refused list must not empty the lobby either.
    std::vector<std::unique_ptr<LobbyPlayer>> players;
    if (!ReadAll(aText, aDatabase, aOwnClub, players))
        return false;
    Clear();
    Apply(players, aEvents);
    return true;
}

bool LobbyPlayerList::Parse(const QNVString& aText, SoccerDatabase* aDatabase, const c_account_data* aOwnClub,
                            LobbyEvents* aEvents)
{
    std::vector<std::unique_ptr<LobbyPlayer>> players;
    if (!ReadAll(aText, aDatabase, aOwnClub, players))
        return false;
    Apply(players, aEvents);
    return true;
}

bool LobbyPlayerList::ReadAll(const QNVString& aText, SoccerDatabase* aDatabase,
                              const c_account_data* aOwnClub,
                              std::vector<std::unique_ptr<LobbyPlayer>>& aPlayers)
{
    QNVStringList entries;
    entries.Split(aText, ',');
    // A text without entries is refused, so Set cannot be used to empty the list.
    if (entries.Count() == 0)
        return false;
    aPlayers.reserve(static_cast<size_t>(entries.Count()));
    for (int e = 0; e < entries.Count(); ++e)
    {
        aPlayers.push_back(ReadPlayer(entries.Key(e), aDatabase, aOwnClub));
        // The vector may now end in a null pointer; both callers drop it on false, which also
        // frees the players read so far.
        if (!aPlayers.back())
            return false;
    }
    return true;
}

void LobbyPlayerList::Apply(std::vector<std::unique_ptr<LobbyPlayer>>& aPlayers, LobbyEvents* aEvents)
{
    for (std::unique_ptr<LobbyPlayer>& read : aPlayers)
    {
        // From here the list owns the record.
        LobbyPlayer* player = read.release();
        int index = 0;
        if (LobbyPlayer* old = Find(player->name, &index))
        {
            // An update of a listed player replaces its entry; a second entry would stay
            // behind as a stale copy.
            delete old;
            // Find ignores case, so the new entry may spell the name differently. The key takes
            // the new spelling and keeps its place in the order.
            mPlayers.SetKey(index, player->name);
            mPlayers.SetValue(index, player);
        }
        else
        {
            mPlayers.AddWithValue(player->name, player);
        }
        // The player is already listed when the handler runs. If a name stands twice in the text,
        // the handler runs for both entries and the later one stays.
        if (aEvents)
            aEvents->OnPlayerChanged(player);
    }
    changed = 1;
}

bool LobbyPlayerList::Remove(const QNVString& aNames, LobbyEvents* aEvents)
{
    QNVStringList names;
    names.Split(aNames, ',');
    if (names.Count() == 0)
        return false;
    for (int n = 0; n < names.Count(); ++n)
    {
        int index = 0;
        // Looked up afresh for each name, because an earlier deletion may have shifted the places.
        LobbyPlayer* player = Find(names.Key(n), &index);
        if (!player)
            continue;
        // The handler still gets a valid, listed player. It must leave the list as it is, since
        // index is used again below. Names that are not listed raise no event.
        if (aEvents)
            aEvents->OnPlayerRemoved(player);
        delete player;
        mPlayers.Delete(index);
    }
    changed = 1;
    return true;
}

LobbyPlayer* LobbyPlayerList::Find(const QNVString& aName, int* aIndex) const
{
    int position = 0;
    if (!mPlayers.Find(aName, position))
        return nullptr;
    if (aIndex)
        *aIndex = position;
    return static_cast<LobbyPlayer*>(mPlayers.Value(position));
}

LobbyPlayer* LobbyPlayerList::Get(int aIndex) const
{
    return static_cast<LobbyPlayer*>(mPlayers.Value(aIndex));
}

// The records go without OnPlayerRemoved, so a Set tells handlers only about the new players.
void LobbyPlayerList::Clear()
{
    for (int i = 0; i < mPlayers.Count(); ++i)
        delete static_cast<LobbyPlayer*>(mPlayers.Value(i));
    mPlayers.Clear();
    changed = 1;
}
