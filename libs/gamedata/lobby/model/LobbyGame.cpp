/*
 * Holds the running games of a lobby, each owned by the list and found by its id. Game list texts
 * pass through SplitGames, which checks every entry before anything changes; Parse then adds
 * games, ApplyUpdate changes their scores, and ApplyResult fills in the outcome of one game and
 * removes it. Handlers are told along the way through LobbyEvents. Elapsed time is worked out only
 * when RefreshElapsed is called.
 */
#include "libs/gamedata/lobby/model/LobbyGame.h"

#include "libs/foundation/platform/NiSystem.h"
#include "libs/gamedata/lobby/model/LobbyEvents.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/lobby/server_list_fields.h"
#include "libs/network/network_server_text.h"

#include <memory>
#include <vector>

namespace
{
// Splits a game list; false when an entry is not 6 well-formed fields.
bool SplitGames(const QNVString& aText, std::vector<std::unique_ptr<QNVStringList>>& aEntries)
{
    QNVStringList entries;
    entries.Split(aText, ',');
    for (int e = 0; e < entries.Count(); ++e)
    {
        std::unique_ptr<QNVStringList> fields(new QNVStringList);
        int offset = 0;
        // The offset is read here just for its range; Parse reads it again into the game.
        if (!split_entry_fields(entries.Key(e), *fields, 6, 6) ||
            !lobby_int_field(fields->Key(5), 0, 0, kLobbyMaxSeconds, offset))
            return false;
        aEntries.push_back(std::move(fields));
    }
    return true;
}
} // namespace

LobbyGameList::LobbyGameList()
    : changed(0)
    , mClock(ClockSeconds)
{
    mGames.SetSorted(true);
}

LobbyGameList::~LobbyGameList()
{
    Clear();
}

bool LobbyGameList::Set(const QNVString& aText, LobbyEvents* aEvents)
{
    std::vector<std::unique_ptr<QNVStringList>> entries;
    // The text is checked before Clear, so a refused one leaves the old games listed. Parse then
    // splits it a second time and cannot refuse it for its entries.
    if (!SplitGames(aText, entries))
        return false;
    Clear();
    return Parse(aText, aEvents, true, false);
}

bool LobbyGameList::Parse(const QNVString& aText, LobbyEvents* aEvents, bool aAcceptEmpty, bool aNotify)
{
    std::vector<std::unique_ptr<QNVStringList>> entries;
    if (!SplitGames(aText, entries) || (entries.empty() && !aAcceptEmpty))
        return false;
    for (const std::unique_ptr<QNVStringList>& fields : entries)
    {
        LobbyGame* game = new LobbyGame;
        game->id = fields->Key(0);
        game->player1 = fields->Key(1);
        game->score1 = fields->Key(2);
        game->player2 = fields->Key(3);
        game->score2 = fields->Key(4);
        lobby_int_field(fields->Key(5), 0, 0, kLobbyMaxSeconds, game->start_offset);
        // The clock reading and the sent offset together fix the game's start, so RefreshElapsed
        // can work out the time without further messages.
        game->start_clock = mClock();
        // The handler runs before Put: the new game is not listed yet, and an old game with the
        // same id still is.
        if (aEvents)
            aEvents->OnGameStart(game, aNotify);
        Put(game);
    }
    changed = 1;
    return true;
}

bool LobbyGameList::ApplyUpdate(const QNVString& aText, LobbyEvents* aEvents)
{
    std::vector<std::unique_ptr<QNVStringList>> entries;
    if (!SplitGames(aText, entries) || entries.empty())
        return false;
    for (const std::unique_ptr<QNVStringList>& fields : entries)
    {
        LobbyGame* game = Find(fields->Key(0));
        if (!game)
            continue;
        // Only the id and the two scores are used. The names and the start offset must still be
        // well-formed, but the game keeps its own, so its elapsed time does not jump.
        game->score1 = fields->Key(2);
        game->score2 = fields->Key(4);
        if (aEvents)
            aEvents->OnGameUpdate(game);
    }
    changed = 1;
    return true;
}

bool LobbyGameList::ApplyResult(const QNVString& aText, LobbyEvents* aEvents)
{
    int index = 0;
    if (LobbyGame* game = Find(get_key_value(aText, "gid"), &index))
    {
        game->credits1 = get_key_value(aText, "p1credits");
        game->credits2 = get_key_value(aText, "p2credits");
        game->points1 = get_key_value(aText, "p1points");
        game->points2 = get_key_value(aText, "p2points");
        game->valid = get_key_value(aText, "valid").ToInt(0);
        game->left = get_key_value(aText, "left").ToInt(0);
        game->winner = get_key_value(aText, "winner");
        // The outcome is stored first so that the handler can read it. The game is freed right
        // after, so a handler that wants to keep it needs a copy, as AddCopy makes. The handler
        // must not add or remove games in this list, because index is used again below.
        if (aEvents)
            aEvents->OnGameEnd(game);
        delete game;
        mGames.Delete(index);
    }
    changed = 1;
    return true;
}

bool LobbyGameList::AddCopy(const LobbyGame* aGame)
{
    if (!aGame)
        return false;
    // Put takes ownership of the copy, which replaces a listed game with the same id.
    Put(new LobbyGame(*aGame));
    changed = 1;
    return true;
}

LobbyGame* LobbyGameList::Find(const QNVString& aId, int* aIndex) const
{
    int position = 0;
    if (!mGames.Find(aId, position))
        return nullptr;
    if (aIndex)
        *aIndex = position;
    return static_cast<LobbyGame*>(mGames.Value(position));
}

void LobbyGameList::RefreshElapsed()
{
    const float now = mClock();
    for (int i = 0; i < mGames.Count(); ++i)
    {
        LobbyGame* game = static_cast<LobbyGame*>(mGames.Value(i));
        // The time since arrival is cut to whole seconds: a start clock of 1000.0, an offset of 90
        // and a clock now at 1012.7 give 12 + 90 = 102.
        game->elapsed = static_cast<int>(now - game->start_clock) + game->start_offset;
    }
}

LobbyGame* LobbyGameList::Get(int aIndex) const
{
    return static_cast<LobbyGame*>(mGames.Value(aIndex));
}

void LobbyGameList::Clear()
{
    for (int i = 0; i < mGames.Count(); ++i)
        delete static_cast<LobbyGame*>(mGames.Value(i));
    mGames.Clear();
    changed = 1;
}

// Takes ownership of aGame. A listed game with that id is freed and its slot reused; the key stays
// as it is, since the id is the same.
void LobbyGameList::Put(LobbyGame* aGame)
{
    int index = 0;
    if (LobbyGame* old = Find(aGame->id, &index))
    {
        delete old;
        mGames.SetValue(index, aGame);
        return;
    }
    mGames.AddWithValue(aGame->id, aGame);
}
