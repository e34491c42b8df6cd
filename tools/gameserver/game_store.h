#pragma once

// The game server's state in one SQLite file: accounts (name, e-mail, salted password
// hash, club record), friends, finished match results and the event lobbies' events. Every change is one
// transaction, so a request either changes everything it should or nothing. Safe to call
// from several threads: one lock around the database, never held while a password hash
// is made or checked.

#include "tools/gameserver/game_cards.h"
#include "tools/gameserver/password_hash.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

// A club record: the key=value pairs the log-in reply carries.
typedef std::map<std::string, std::string> club_record;

// Players of a new club's squad; more than a line-up's 14 places.
const int starting_squad_size = 16;
// Card ids above this are not read from the card tables.
const int max_card_id = 4096;

class game_store
{
public:
    // Outcomes of account requests, also the replies' "error" values.
    enum
    {
        ok = 0,
        bad_request = 1,
        wrong_login = 2,
        name_taken = 3,
        unknown_name = 4,
        refused = 5,
        store_failed = 9
    };

    game_store() = default;
    ~game_store();
    game_store(const game_store&) = delete;
    game_store& operator=(const game_store&) = delete;

    // Opens (or makes) the file; aFresh empties it first. aError says why it failed.
    bool open(const std::string& aPath, bool aFresh, std::string& aError);
    void close();
    // The player cards a new club's squad is made of (README: the starting club).
    void set_player_cards(const std::vector<int>& aIds) { mPlayerCards = aIds; }
    // New clubs also take the match cards (README: the starting club's match cards).
    void set_match_cards(bool aOn) { mMatchCards = aOn; }
    // The card tables the club requests check cards and prices against.
    void set_card_tables(const game_card_tables& aTables) { mCardTables = aTables; }
    const game_card_tables& card_tables() const { return mCardTables; }
    // Rounds of new password hashes (password_hash.h); fewer only for fuzzing.
    void set_password_rounds(int aRounds) { mPasswordRounds = aRounds; }
    // Adds the seed accounts (see README) when the store holds no account yet; the ranks given
    // go to their clubs in order (the others keep a new club's).
    bool seed(const std::vector<int>& aRanks = {});

    int register_account(const std::string& aName, const std::string& aEmail, const std::string& aPassword);
    // ok with the club record, or wrong_login.
    int log_in(const std::string& aName, const std::string& aPassword, club_record* aClub);
    int change_password(const std::string& aName, const std::string& aEmail, const std::string& aOld,
                        const std::string& aNew);
    int check_email(const std::string& aName, const std::string& aEmail);
    bool club(const std::string& aName, club_record& aOut);
    // Runs aChange on the stored record and stores the result, in one transaction; the
    // change refuses (false) to leave the record as it was.
    int change_club(const std::string& aName, const std::function<bool(club_record&)>& aChange);
    // The same for two clubs at once (a trade).
    int change_two_clubs(const std::string& aFirst, const std::string& aSecond,
                         const std::function<bool(club_record&, club_record&)>& aChange);

    bool add_friend(const std::string& aOwner, const std::string& aFriend);
    bool remove_friend(const std::string& aOwner, const std::string& aFriend);
    std::vector<std::string> friends(const std::string& aOwner);
    // The clubs that list aFriend among their friends.
    std::vector<std::string> friend_of(const std::string& aFriend);
    // The name as the account was registered (case as typed then); "" when unknown.
    std::string account_name(const std::string& aName);
    // Every club's name and record, in name order.
    std::vector<std::pair<std::string, club_record>> all_clubs();
    bool add_result(const std::string& aHome, const std::string& aAway, const std::string& aText);
    int result_count();
    // The stored event text of a lobby kind (event_record.h); "" when there is none.
    std::string event_text(int aKind);
    // Stores the event text of a lobby kind and runs aChange on each named club's record,
    // all in one transaction: an unknown club stores nothing.
    int save_event(int aKind, const std::string& aText, const std::vector<std::string>& aClubs,
                   const std::function<void(const std::string&, club_record&)>& aChange);

    // The record of a new club (README: the starting club), with the match cards or without.
    static club_record starting_club(const std::vector<int>& aPlayerCards, bool aMatchCards = false);
    // The match cards: the move cards on every squad player (attack and defence slots alike)
    // and the coach card in the first coach slot.
    static const std::vector<int>& match_move_cards();
    static int match_coach_card();
    static std::string club_text(const club_record& aClub);
    static club_record parse_club(const std::string& aText);

private:
    bool exec(const char* aSql);
    bool read_club(const std::string& aName, club_record& aOut);
    bool write_club(const std::string& aName, const club_record& aClub);
    // aRank 0: a new club's.
    int create(const std::string& aName, const std::string& aEmail, const std::string& aHash, int aRank = 0);

    std::vector<int> mPlayerCards;
    bool mMatchCards = false;
    game_card_tables mCardTables;
    int mPasswordRounds = password_hash_rounds;
    password_memo mPasswords; // passwords of the log-ins that matched
    sqlite3* mDb = nullptr;
    std::mutex mLock;
};
