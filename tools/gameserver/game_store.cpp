/*
 * Keeps accounts, friends, match results and events in an SQLite database behind one mutex. The
 * public calls that touch the database take mLock and run prepared statements; the private helpers
 * exec, create, read_club and write_club expect the lock to be held already. A club is stored as
 * one text, which parse_club() turns into a map and club_text() turns back, so a change to a club
 * reads, edits and rewrites the whole record inside a transaction. Requests that check a password
 * copy the row under the lock and do the slow hash work after releasing it.
 */
#include "tools/gameserver/game_store.h"

#include "tools/gameserver/game_text.h"
#include "tools/gameserver/password_hash.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace
{
// A prepared statement that finalizes itself.
class statement
{
public:
    // If preparing fails, as with a null database, mStmt stays null and step() answers
    // SQLITE_ERROR. Callers compare with SQLITE_ROW or SQLITE_DONE and so need no separate check.
    statement(sqlite3* aDb, const char* aSql) { sqlite3_prepare_v2(aDb, aSql, -1, &mStmt, nullptr); }
    ~statement() { sqlite3_finalize(mStmt); }
    bool ready() const { return mStmt != nullptr; }
    // Parameter indexes start at 1, while the columns read by text() and number() start at 0.
    statement& bind(int aIndex, const std::string& aText)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text. Callers bind temporaries such as
        // club_text(club), which are gone before step() runs.
        sqlite3_bind_text(mStmt, aIndex, aText.data(), static_cast<int>(aText.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return mStmt ? sqlite3_step(mStmt) : SQLITE_ERROR; }
    std::string text(int aColumn)
    {
        // A NULL column reads as an empty string. The byte count is asked for after the text, so
        // it is the length of the UTF-8 form.
        const unsigned char* t = sqlite3_column_text(mStmt, aColumn);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(mStmt, aColumn)))
                 : std::string();
    }
    int number(int aColumn) { return sqlite3_column_int(mStmt, aColumn); }

private:
    sqlite3_stmt* mStmt = nullptr;
};

// NOCASE on the names makes lookups and keys ignore the case of ASCII letters: "Alder" and "ALDER"
// are one account. Events have one row for each kind. This runs at every open, so each table is
// made only if absent.
const char* const schema = "CREATE TABLE IF NOT EXISTS accounts(name TEXT PRIMARY KEY COLLATE NOCASE, "
                           "email TEXT NOT NULL, password TEXT NOT NULL, club TEXT NOT NULL);"
                           "CREATE TABLE IF NOT EXISTS friends(owner TEXT COLLATE NOCASE, friend TEXT COLLATE "
                           "NOCASE, PRIMARY KEY(owner, friend));"
                           "CREATE TABLE IF NOT EXISTS results(id INTEGER PRIMARY KEY, home TEXT, away TEXT, "
                           "result TEXT, at TEXT DEFAULT CURRENT_TIMESTAMP);"
                           "CREATE TABLE IF NOT EXISTS events(kind INTEGER PRIMARY KEY, event TEXT NOT NULL);";
} // namespace

game_store::~game_store()
{
    close();
}

bool game_store::open(const std::string& aPath, bool aFresh, std::string& aError)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (aFresh)
        std::remove(aPath.c_str());
    if (sqlite3_open(aPath.c_str(), &mDb) != SQLITE_OK)
    {
        // SQLite usually gives a handle even when opening fails. It holds the message, so it is
        // read first, and it must still be closed.
        aError = mDb ? sqlite3_errmsg(mDb) : "cannot open";
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    // Waits up to 2 seconds for another connection's lock on the file before a statement fails as
    // busy.
    sqlite3_busy_timeout(mDb, 2000);
    if (!exec("PRAGMA journal_mode=WAL;") || !exec(schema))
    {
        aError = sqlite3_errmsg(mDb);
        sqlite3_close(mDb);
        mDb = nullptr;
        return false;
    }
    return true;
}

void game_store::close()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mDb)
        sqlite3_close(mDb);
    // The null handle lets close() run again from the destructor and makes later requests fail
    // instead of using a closed database.
    mDb = nullptr;
}

bool game_store::exec(const char* aSql)
{
    return mDb && sqlite3_exec(mDb, aSql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

const std::vector<int>& game_store::match_move_cards()
{
    // Light Boots, Second Wind and Quick Feet: cards of either side's play that any player may
    // carry, playable in open play; then Power Strike, a special shot (the ball's trail), and
    // Overhead Cross, an assist card that marks its target with an assist circle.
    static const std::vector<int> cards = {31, 55, 3, 24, 21};
    return cards;
}

int game_store::match_coach_card()
{
    return 2; // Head Coach: played in open play, and its slot allows one substitution
}

club_record game_store::starting_club(const std::vector<int>& aPlayerCards, bool aMatchCards)
{
    club_record club;
    for (const char* list : {"mcards", "bcards", "pcards", "dcards", "tcards", "ccards", "bdcards", "scards",
                             "fdcards", "fcards", "mrmv", "brmv", "prmv", "drmv", "trmv", "crmv", "bdrmv",
                             "srmv", "fdrmv", "frmv", "bused", "players", "coaches", "trainers", "doctors",
                             "fooddrinks", "fanshops", "sponsors", "utickets", "formation"})
        club[list] = "";
    for (const char* statistic : {"gmwon", "gmlost", "gmdraw", "tmwon", "tmscore", "tscore", "ntscore", "gmscore",
                                  "cpwon", "cpscore", "cscore", "ncscore", "maflag", "shirt", "ecrdcnt"})
        club[statistic] = "0";
    club["rank"] = "1";
    club["credits"] = "1500";
    club["tactic"] = "4-3-3";
    club["pmax"] = "22";
    static const char digits[] = "0123456789ABCDEF";
    // Two hex digits for the low 8 bits, so n must be 0 to 255: 2 gives "02", 31 gives "1F", 55
    // gives "37".
    const auto pair = [](int n) { return std::string{digits[(n >> 4) & 15], digits[n & 15]}; };
    if (aMatchCards)
        club["coaches"] = pair(match_coach_card()) + "0000";
    // The squad: starting_squad_size players, the player cards in the table's order and
    // round again when the table has fewer; player ids 101 on. The owned player cards are
    // the squad's and one spare of every player card (free to trade). An empty line-up
    // lets the client pick its default one. With the match cards every player carries them.
    if (aPlayerCards.empty())
        return club;
    // Entry id - 1 counts card id, so ids must be 1 or more and the largest sets the length. Ids
    // 1, 2 and 5 give five entries, with 3 and 4 left at 0.
    std::vector<int> owned(static_cast<size_t>(*std::max_element(aPlayerCards.begin(), aPlayerCards.end())), 0);
    for (int id : aPlayerCards)
        owned[static_cast<size_t>(id - 1)] = 1;
    // Five attack slots, then five defence slots.
    std::string moves;
    // Both sides get the same five cards, 20 hex digits in all: "1F37031815" twice with the match
    // cards, otherwise zeros. The size test lets the card list be shorter than the five slots.
    for (int side = 0; side < 2; ++side)
        for (size_t slot = 0; slot < 5; ++slot)
            moves += pair(aMatchCards && slot < match_move_cards().size() ? match_move_cards()[slot] : 0);
    std::string players;
    // With ids 1, 2 and 5, players 101 to 116 take cards 1, 2, 5, 1 and so on. Card 1 is used six
    // times, the others five; with the spares pcards becomes "0706000006".
    for (int i = 0; i < starting_squad_size; ++i)
    {
        const int card = aPlayerCards[static_cast<size_t>(i) % aPlayerCards.size()];
        ++owned[static_cast<size_t>(card - 1)];
        players += (i ? "," : "") + std::to_string(101 + i) + "::1:" + std::to_string(card) +
                   ":0:::0:0:0:0:0:100:0000000000:" + moves;
    }
    std::string counts;
    for (int n : owned)
        counts += pair(n);
    club["pcards"] = counts;
    club["players"] = players;
    return club;
}

// Nothing is escaped: a key must hold neither "=" nor ";", and a value no ";", or the record will
// not read back the same. Pairs come out in key order, as the map keeps them.
std::string game_store::club_text(const club_record& aClub)
{
    std::string text;
    for (const auto& pair : aClub)
        text += pair.first + "=" + pair.second + ";";
    return text;
}

// For "rank=1;credits=15" the first pair has its "=" at 4 and its ";" at 6, and reading goes on at
// 7. The second has no closing ";" and is dropped. Reading stops at the first malformed pair and
// keeps those before it; for a repeated key the later value stays.
club_record game_store::parse_club(const std::string& aText)
{
    club_record club;
    size_t at = 0;
    while (at < aText.size())
    {
        const size_t end = aText.find(';', at);
        const size_t equals = aText.find('=', at);
        if (end == std::string::npos || equals == std::string::npos || equals > end)
            break;
        club[aText.substr(at, equals - at)] = aText.substr(equals + 1, end - equals - 1);
        at = end + 1;
    }
    return club;
}

// Needs mLock held. A rank of 0 or less leaves the new club's rank, and an empty hash counts as a
// failed one and stores nothing.
int game_store::create(const std::string& aName, const std::string& aEmail, const std::string& aHash, int aRank)
{
    const std::string& hash = aHash;
    if (hash.empty())
        return store_failed;
    club_record club = starting_club(mPlayerCards, mMatchCards);
    if (aRank > 0)
        club["rank"] = std::to_string(aRank);
    statement s(mDb, "INSERT INTO accounts(name, email, password, club) VALUES(?, ?, ?, ?)");
    s.bind(1, aName).bind(2, aEmail).bind(3, hash).bind(4, club_text(club));
    const int r = s.step();
    // The bound texts are not null, so the constraint that can fail is the name's primary key.
    // "alder" is taken once "Alder" exists.
    if (r == SQLITE_CONSTRAINT)
        return name_taken;
    return r == SQLITE_DONE ? ok : store_failed;
}

bool game_store::seed(const std::vector<int>& aRanks)
{
    std::lock_guard<std::mutex> guard(mLock);
    statement count(mDb, "SELECT COUNT(*) FROM accounts");
    // A store that already has accounts is left alone, which counts as success.
    if (count.step() != SQLITE_ROW || count.number(0) > 0)
        return true;
    const char* const seeds[][3] = {{"Alder", "alder@example.org", "alder1"},
                                    {"Birch", "birch@example.org", "birch1"},
                                    {"Cedar", "cedar@example.org", "cedar1"}};
    // One rank for three accounts, such as {5}, gives Alder rank 5; the other two pass 0 and keep
    // rank 1.
    for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; ++i)
        if (create(seeds[i][0], seeds[i][1], password_hash_make(seeds[i][2], mPasswordRounds),
                   i < aRanks.size() ? aRanks[i] : 0) != ok)
            return false;
    return true;
}

// The password hashes are made and checked outside the store's lock: they take the
// time, and requests of other clubs go on meanwhile.
int game_store::register_account(const std::string& aName, const std::string& aEmail, const std::string& aPassword)
{
    const std::string hash = password_hash_make(aPassword, mPasswordRounds);
    std::lock_guard<std::mutex> guard(mLock);
    return create(aName, aEmail, hash);
}

int game_store::log_in(const std::string& aName, const std::string& aPassword, club_record* aClub)
{
    std::string stored;
    std::string club;
    {
        // The lock covers just the copying of the row. The club handed back is therefore the one
        // stored at this moment, even if another request changes it during the hash check.
        std::lock_guard<std::mutex> guard(mLock);
        statement s(mDb, "SELECT password, club FROM accounts WHERE name = ?");
        s.bind(1, aName);
        if (s.step() != SQLITE_ROW)
            return wrong_login;
        stored = s.text(0);
        club = s.text(1);
    }
    // A password that matched before skips the slow check. The memo is asked with the stored hash
    // too, so an entry made for an earlier hash does not answer for a new one.
    if (!mPasswords.known(stored, aPassword))
    {
        if (!password_hash_check(aPassword, stored))
            return wrong_login;
        mPasswords.remember(stored, aPassword);
    }
    // aClub may be null when the caller just wants the password checked.
    if (aClub)
        *aClub = parse_club(club);
    return ok;
}

int game_store::check_email(const std::string& aName, const std::string& aEmail)
{
    std::lock_guard<std::mutex> guard(mLock);
    statement s(mDb, "SELECT email FROM accounts WHERE name = ?");
    s.bind(1, aName);
    if (s.step() != SQLITE_ROW)
        return unknown_name;
    // The name matches in either case, but the e-mail must be the same byte for byte.
    return s.text(0) == aEmail ? ok : wrong_login;
}

int game_store::change_password(const std::string& aName, const std::string& aEmail, const std::string& aOld,
                                const std::string& aNew)
{
    std::string stored;
    {
        std::lock_guard<std::mutex> guard(mLock);
        statement s(mDb, "SELECT email, password FROM accounts WHERE name = ?");
        s.bind(1, aName);
        if (s.step() != SQLITE_ROW || s.text(0) != aEmail)
            return wrong_login;
        stored = s.text(1);
    }
    if (!password_hash_check(aOld, stored))
        return wrong_login;
    // Hashing happens between two separate holds of the lock, so the row may change meanwhile; the
    // update below tests for that.
    const std::string hash = password_hash_make(aNew, mPasswordRounds);
    std::lock_guard<std::mutex> guard(mLock);
    // Only over the password that was checked: a change that came between wins.
    statement u(mDb, "UPDATE accounts SET password = ? WHERE name = ? AND password = ?");
    u.bind(1, hash).bind(2, aName).bind(3, stored);
    // The empty-hash test comes first, so a failed hash is not written.
    if (hash.empty() || u.step() != SQLITE_DONE)
        return store_failed;
    // If two requests both passed the check against the same old password, the first update
    // replaces it and the second matches no row: 0 changes, so wrong_login. The count belongs to
    // this connection's latest update, so it is read before the lock is released.
    return sqlite3_changes(mDb) == 1 ? ok : wrong_login;
}

bool game_store::read_club(const std::string& aName, club_record& aOut)
{
    statement s(mDb, "SELECT club FROM accounts WHERE name = ?");
    s.bind(1, aName);
    if (s.step() != SQLITE_ROW)
        return false;
    aOut = parse_club(s.text(0));
    return true;
}

// Also true when no account has the name, since an update of no rows still ends in SQLITE_DONE.
// Callers find out with read_club() first.
bool game_store::write_club(const std::string& aName, const club_record& aClub)
{
    statement s(mDb, "UPDATE accounts SET club = ? WHERE name = ?");
    s.bind(1, club_text(aClub)).bind(2, aName);
    return s.step() == SQLITE_DONE;
}

bool game_store::club(const std::string& aName, club_record& aOut)
{
    std::lock_guard<std::mutex> guard(mLock);
    return read_club(aName, aOut);
}

int game_store::change_club(const std::string& aName, const std::function<bool(club_record&)>& aChange)
{
    // The empty second name means there is one club: the second record stays empty and is neither
    // read nor written.
    return change_two_clubs(aName, std::string(),
                            [&aChange](club_record& aFirst, club_record&) { return aChange(aFirst); });
}

// aChange runs with mLock held and a transaction open, so it must not call the store's locking
// methods: the mutex is not recursive and the thread would block on itself.
int game_store::change_two_clubs(const std::string& aFirst, const std::string& aSecond,
                                 const std::function<bool(club_record&, club_record&)>& aChange)
{
    // One club on both sides (a name in two cases) would be read twice and the second
    // write would undo the first: refused.
    if (!aSecond.empty() && game_same_name(aFirst, aSecond))
        return refused;
    std::lock_guard<std::mutex> guard(mLock);
    // IMMEDIATE takes the database's write lock before the reads, so no other connection can write
    // between reading a club and storing it.
    if (!exec("BEGIN IMMEDIATE"))
        return store_failed;
    club_record first;
    club_record second;
    int outcome = ok;
    // Each branch runs only if those before it passed: aChange sees records that were both found,
    // and nothing is written unless it accepts.
    if (!read_club(aFirst, first) || (!aSecond.empty() && !read_club(aSecond, second)))
        outcome = unknown_name;
    else if (!aChange(first, second))
        outcome = refused;
    else if (!write_club(aFirst, first) || (!aSecond.empty() && !write_club(aSecond, second)))
        outcome = store_failed;
    if (outcome == ok && exec("COMMIT"))
        return ok;
    // Reached after a failed commit as well, where outcome is still ok and must be reported as
    // store_failed. If the second write fails, this also undoes the first.
    exec("ROLLBACK");
    return outcome == ok ? store_failed : outcome;
}

bool game_store::add_friend(const std::string& aOwner, const std::string& aFriend)
{
    std::lock_guard<std::mutex> guard(mLock);
    // A pair that is already listed is ignored and still gives true. The entry goes one way: the
    // friend's own list is unchanged.
    statement s(mDb, "INSERT OR IGNORE INTO friends(owner, friend) VALUES(?, ?)");
    s.bind(1, aOwner).bind(2, aFriend);
    return s.step() == SQLITE_DONE;
}

bool game_store::remove_friend(const std::string& aOwner, const std::string& aFriend)
{
    std::lock_guard<std::mutex> guard(mLock);
    statement s(mDb, "DELETE FROM friends WHERE owner = ? AND friend = ?");
    s.bind(1, aOwner).bind(2, aFriend);
    // True also when there was no such pair to delete.
    return s.step() == SQLITE_DONE;
}

std::vector<std::string> game_store::friends(const std::string& aOwner)
{
    std::lock_guard<std::mutex> guard(mLock);
    std::vector<std::string> out;
    statement s(mDb, "SELECT friend FROM friends WHERE owner = ? ORDER BY friend");
    s.bind(1, aOwner);
    while (s.step() == SQLITE_ROW)
        out.push_back(s.text(0));
    return out;
}

std::vector<std::string> game_store::friend_of(const std::string& aFriend)
{
    std::lock_guard<std::mutex> guard(mLock);
    std::vector<std::string> out;
    // Reads the table in the other direction from friends(). Owner and friend together are the
    // key, so an owner comes up once.
    statement s(mDb, "SELECT owner FROM friends WHERE friend = ? ORDER BY owner");
    s.bind(1, aFriend);
    while (s.step() == SQLITE_ROW)
        out.push_back(s.text(0));
    return out;
}

std::string game_store::account_name(const std::string& aName)
{
    std::lock_guard<std::mutex> guard(mLock);
    statement s(mDb, "SELECT name FROM accounts WHERE name = ?");
    s.bind(1, aName);
    return s.step() == SQLITE_ROW ? s.text(0) : std::string();
}

std::vector<std::pair<std::string, club_record>> game_store::all_clubs()
{
    std::lock_guard<std::mutex> guard(mLock);
    std::vector<std::pair<std::string, club_record>> out;
    statement s(mDb, "SELECT name, club FROM accounts ORDER BY name");
    // Parses all records while holding the lock, so the list is one consistent state, but other
    // requests wait until it is done.
    while (s.step() == SQLITE_ROW)
        out.emplace_back(s.text(0), parse_club(s.text(1)));
    return out;
}

bool game_store::add_result(const std::string& aHome, const std::string& aAway, const std::string& aText)
{
    std::lock_guard<std::mutex> guard(mLock);
    statement s(mDb, "INSERT INTO results(home, away, result) VALUES(?, ?, ?)");
    s.bind(1, aHome).bind(2, aAway).bind(3, aText);
    return s.step() == SQLITE_DONE;
}

int game_store::result_count()
{
    std::lock_guard<std::mutex> guard(mLock);
    statement s(mDb, "SELECT COUNT(*) FROM results");
    // -1 tells a failed query from a table with no results.
    return s.step() == SQLITE_ROW ? s.number(0) : -1;
}

std::string game_store::event_text(int aKind)
{
    std::lock_guard<std::mutex> guard(mLock);
    statement s(mDb, "SELECT event FROM events WHERE kind = ?");
    // bind() takes text; the INTEGER column makes SQLite compare it as a number, so "2" finds kind
    // 2.
    s.bind(1, std::to_string(aKind));
    return s.step() == SQLITE_ROW ? s.text(0) : std::string();
}

// Changes the clubs one by one and writes the event last, all under mLock, so aChange must not
// call the store's locking methods. With no clubs just the event is stored.
int game_store::save_event(int aKind, const std::string& aText, const std::vector<std::string>& aClubs,
                           const std::function<void(const std::string&, club_record&)>& aChange)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!exec("BEGIN IMMEDIATE"))
        return store_failed;
    int outcome = ok;
    for (const std::string& name : aClubs)
    {
        club_record club;
        // A name listed twice is read again after its first write, within the same transaction, so
        // both changes add up.
        if (!read_club(name, club))
        {
            // Clubs before this one are already written, and the rollback below restores them.
            // aChange has run for them, so anything it altered outside the record stays altered.
            outcome = unknown_name;
            break;
        }
        aChange(name, club);
        if (!write_club(name, club))
        {
            outcome = store_failed;
            break;
        }
    }
    if (outcome == ok)
    {
        // The kind is the primary key, so REPLACE overwrites that lobby kind's earlier event.
        statement s(mDb, "INSERT OR REPLACE INTO events(kind, event) VALUES(?, ?)");
        s.bind(1, std::to_string(aKind)).bind(2, aText);
        if (s.step() != SQLITE_DONE)
            outcome = store_failed;
    }
    if (outcome == ok && exec("COMMIT"))
        return ok;
    exec("ROLLBACK");
    return outcome == ok ? store_failed : outcome;
}
