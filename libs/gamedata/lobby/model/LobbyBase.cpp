/*
 * Passes lobby messages on to the lists that parse them. The player and game lists also receive
 * this object, through which game starts and ends come back to OnGameStart and OnGameEnd. Those
 * look up both players by name, update their playing flags and may post a notice. Notices become
 * system lines in the chat, with their header taken from the text table. The countdown helper and
 * the games run on the same replaceable clock.
 */
#include "libs/gamedata/lobby/model/LobbyBase.h"

#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/network/network_server_text.h"

#include <climits>

namespace
{
const char* const kGeneralSection = "lobby_msg_general";
}

LobbyBase::LobbyBase()
    : mTextTable(nullptr)
    , mClock(ClockSeconds)
{
}

LobbyBase::~LobbyBase()
{
    // Qualified because virtual dispatch in a destructor no longer reaches a derived class;
    // derived classes must clear their own members.
    LobbyBase::Reset();
}

void LobbyBase::SetTextTable(const QNVLanguages* aTable, const QNVString& aSection)
{
    mTextTable = aTable;
    mSection = aSection;
}

void LobbyBase::Update(c_account_data* /*aOwnClub*/)
{
    // The flags go down at the start of a step, so a change made between two calls stays visible
    // until the next one.
    players.changed = 0;
    games.changed = 0;
    games.RefreshElapsed();
}

void LobbyBase::Reset()
{
    prices.Clear();
    chat.Clear();
    games.Clear();
    players.Clear();
}

bool LobbyBase::OnTextMessage(const QNVString& aText, c_account_data* aOwnClub, bool aFromServer)
{
    if (!aFromServer)
    {
        const LobbyPlayer* sender = players.Find(get_key_value(aText, "from"));
        // True although nothing was added: a blocked sender's line counts as handled.
        if (sender && sender->blocked)
            return true;
        return chat.AddFromText(aText, aOwnClub, false);
    }
    // A txtid of 7 looks up the token from_server_7. A missing txtid gives -1, and the literal txt
    // is used instead.
    const int text_id = get_key_value(aText, "txtid").ToInt(-1);
    QNVString line = text_id != -1 ? GetText(kGeneralSection, "from_server_" + QNVString::FromInt(text_id))
                                   : get_key_value(aText, "txt");
    // Values go in as plain text; nothing the server sends is read as a format.
    line.Replace("#time", get_key_value(aText, "time"));
    line.Replace("#name", get_key_value(aText, "name"));
    return AddNotice(line);
}

bool LobbyBase::SetPlayers(const QNVString& aList, SoccerDatabase* aDatabase, c_account_data* aOwnClub)
{
    return players.Set(aList, aDatabase, aOwnClub, this);
}

bool LobbyBase::UpdatePlayer(const QNVString& aList, SoccerDatabase* aDatabase, c_account_data* aOwnClub)
{
    return players.Parse(aList, aDatabase, aOwnClub, this);
}

bool LobbyBase::RemovePlayers(const QNVString& aNames)
{
    return players.Remove(aNames, this);
}

bool LobbyBase::SetGames(const QNVString& aList)
{
    return games.Set(aList, this);
}

bool LobbyBase::GameStarted(const QNVString& aGame)
{
    if (aGame.IsEmpty())
        return false;
    return games.Parse(aGame, this, false, true);
}

bool LobbyBase::GameResult(const QNVString& aText)
{
    return games.ApplyResult(aText, this);
}

bool LobbyBase::GameUpdated(const QNVString& aGame)
{
    return games.ApplyUpdate(aGame, this);
}

void LobbyBase::OnGameStart(LobbyGame* aGame, bool /*aNotify*/)
{
    // Either player may be absent from the list, so each is looked up and tested separately.
    if (LobbyPlayer* player = players.Find(aGame->player1))
        player->playing = 1;
    if (LobbyPlayer* player = players.Find(aGame->player2))
        player->playing = 1;
    players.changed = 1;
}

void LobbyBase::OnGameEnd(LobbyGame* aGame)
{
    // The index picks both the name and the text, so player1 gets gameearnings_0 and player2 gets
    // gameearnings_1.
    const QNVString* const names[] = {&aGame->player1, &aGame->player2};
    const char* const earnings[] = {"gameearnings_0", "gameearnings_1"};
    for (int side = 0; side < 2; ++side)
    {
        LobbyPlayer* player = players.Find(*names[side]);
        if (!player)
            continue;
        player->playing = 0;
        if (player->own && player->notices)
            PostGameNotice(GetText(kGeneralSection, "header"), GetText(kGeneralSection, earnings[side]),
                           aGame);
    }
    players.changed = 1;
}

QNVString LobbyBase::GetText(const QNVString& aToken) const
{
    return GetText(mSection, aToken);
}

QNVString LobbyBase::GetText(const QNVString& aSection, const QNVString& aToken) const
{
    return mTextTable ? mTextTable->GetText(aSection, aToken) : QNVString();
}

// Without a game the text is posted with its placeholders untouched. An empty text, as when no
// table is set, is refused by the chat and leaves no line.
void LobbyBase::PostGameNotice(const QNVString& aHeader, const QNVString& aText, const LobbyGame* aGame)
{
    QNVString text = aText;
    if (aGame)
    {
        text.Replace("#player1", aGame->player1);
        text.Replace("#player2", aGame->player2);
        text.Replace("#score1", aGame->score1);
        text.Replace("#score2", aGame->score2);
        text.Replace("#credits1", aGame->credits1);
        text.Replace("#credits2", aGame->credits2);
        text.Replace("#points1", aGame->points1);
        text.Replace("#points2", aGame->points2);
    }
    chat.Add(aHeader, text, true, false);
}

void LobbyBase::SetClock(LobbyClock aClock)
{
    mClock = aClock;
    // The games keep a clock setting of their own, so both must change together or elapsed times
    // and countdowns would run on different clocks.
    games.SetClock(aClock);
}

int LobbyBase::ClockSecond() const
{
    return static_cast<int>(mClock());
}

LobbyPlayer* LobbyBase::FindOwnPlayer(const c_account_data* aOwnClub) const
{
    return aOwnClub ? players.Find(aOwnClub->account_name) : nullptr;
}

bool LobbyBase::AddNotice(const QNVString& aText)
{
    return chat.Add(GetText(kGeneralSection, "header"), aText, true, false);
}

void LobbyBase::CreditWinner(const QNVString& aWinner, bool aPrizeWon, int LobbyPlayer::*aWins)
{
    if (aWinner.IsEmpty())
        return;
    // A winner who is no longer in the player list has no counter to raise but still enters the
    // prize winners below.
    LobbyPlayer* player = players.Find(aWinner);
    if (player && player->*aWins < INT_MAX)
        ++(player->*aWins);
    if (aPrizeWon)
        prices.AddWinner(aWinner);
}

int LobbyBase::StepCountdown(int aCountdown, int& aLastStep) const
{
    const int now = ClockSecond();
    // With a countdown of 30, a last step at 100 and now at 103, 27 is left. The sum is taken in
    // long long because countdown plus clock could exceed int. A second call within the same
    // second takes nothing off.
    const long long left = static_cast<long long>(aCountdown) + aLastStep - now;
    aLastStep = now;
    return left > 0 ? static_cast<int>(left) : 0;
}
