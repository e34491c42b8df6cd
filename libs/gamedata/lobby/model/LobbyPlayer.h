// LobbyPlayer: one club in a lobby, with what the tournament and the competition keep
// about it; LobbyPlayerList: the lobby's players sorted by name, case ignored.
//
// Player list text: entries separated by ",", each "name:rank:tournaments won:
// competitions won:shirt[:exclusive cards]".
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/gamedata/club/c_account_data.h"

#include <memory>
#include <vector>

class LobbyEvents;
class SoccerDatabase;

struct LobbyTournamentState
{
    int status = 0; // LobbyPlayerStatus
    int previous_status = 0;
    int round = 0;
    unsigned char pairing_changed = 0;
    QNVString round_label;
    QNVString opponent;
};

struct LobbyCompetitionState
{
    int status = 0; // LobbyPlayerStatus
    int previous_status = 0;
    int position = 0; // place in the standings from 1, -1 without games
    unsigned char started_by_client = 0;
    // Raised with each status the competition gives this player for a pairing, a challenge's
    // outcome or a game's end (also when the status repeats); the lobby's status panel
    // clears it once it has told the user.
    unsigned char status_changed = 0;
    QNVString opponent;
};

struct LobbyPlayer
{
    QNVString name;
    int rank = 0;
    int tournaments_won = 0;
    int competitions_won = 0;
    int shirt = 0;
    int exclusive_cards = 0;
    QNVString league;
    unsigned char blocked = 0;
    unsigned char playing = 0;
    unsigned char trading = 0;
    unsigned char own = 0;
    unsigned char notices = 0;
    LobbyTournamentState tournament;
    LobbyCompetitionState competition;
    int inspect_state = 0; // 1 asked, 2 received, 3 timed out, 4 failed
    c_account_data club;
};

class LobbyPlayerList
{
public:
    LobbyPlayerList();
    ~LobbyPlayerList();
    LobbyPlayerList(const LobbyPlayerList&) = delete;
    LobbyPlayerList& operator=(const LobbyPlayerList&) = delete;

    // Clear, then Parse.
    bool Set(const QNVString& aText, SoccerDatabase* aDatabase, const c_account_data* aOwnClub,
             LobbyEvents* aEvents);
    // Adds one player per entry and raises OnPlayerChanged after each add. The whole text is
    // checked first: an empty text, an entry of other than 5 or 6 fields, an overlong field
    // or a number out of bounds changes nothing and gives false. A name already listed is
    // replaced by the new entry.
    bool Parse(const QNVString& aText, SoccerDatabase* aDatabase, const c_account_data* aOwnClub,
               LobbyEvents* aEvents);
    // Removes the players named in the ","-list (OnPlayerRemoved before each deletion);
    // unknown names are skipped. False for an empty list.
    bool Remove(const QNVString& aNames, LobbyEvents* aEvents);
    LobbyPlayer* Find(const QNVString& aName, int* aIndex = nullptr) const;
    void Clear();

    int Count() const { return mPlayers.Count(); }
    LobbyPlayer* Get(int aIndex) const; // null outside the list

    unsigned char changed;

private:
    static bool ReadAll(const QNVString& aText, SoccerDatabase* aDatabase, const c_account_data* aOwnClub,
                        std::vector<std::unique_ptr<LobbyPlayer>>& aPlayers);
    void Apply(std::vector<std::unique_ptr<LobbyPlayer>>& aPlayers, LobbyEvents* aEvents);

    QNVStringList mPlayers; // values: owned LobbyPlayer*
};
