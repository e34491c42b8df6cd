/*
 * Builds the bracket from round list texts and owns it: the schedule holds rounds, each round
 * holds pairings, both as plain pointers in sorted string lists, so whatever leaves a list must be
 * deleted by hand. A list text is checked as a whole before a record is made or changed. The event
 * receiver hears of each added, changed or updated pairing and may alter the entry it is given.
 * The flags is_new and changed collect edits until ClearNewFlags.
 */
#include "libs/gamedata/lobby/model/LobbyTournamentSchedule.h"

#include "libs/gamedata/lobby/model/LobbyEvents.h"
#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/gamedata/lobby/server_list_fields.h"

#include <climits>

namespace
{
// Empty fields keep their colons, so a bye still has 11: "7:Anna:::0::::0::0" is pairing 7 with no
// opponent, no winner and not finished.
const int kEntryFields = 11;

bool ReadFlag(const QNVString& aField)
{
    // An empty field counts as not set.
    return aField.ToInt(0) != 0;
}

// One pairing: 11 fields of bounded length and a decimal id.
bool SplitEntry(const QNVString& aEntry, QNVStringList& aFields)
{
    // The number serves only for the check; the entry keeps its id as text. An empty id reads as
    // -1 and is refused.
    int id = 0;
    return split_entry_fields(aEntry, aFields, kEntryFields, kEntryFields) &&
           lobby_int_field(aFields.Key(0), -1, 0, INT_MAX, id) && id >= 0;
}

// Numbers as keys that sort as numbers: rounds are 0..kLobbyMaxRound.
QNVString RoundKey(int aRound)
{
    // The list sorts its keys as text, where "10" would come before "2"; padded, "00002" comes
    // before "00010".
    return QNVString::FromIntPadded(aRound, 5);
}
} // namespace

LobbyTournamentRound::LobbyTournamentRound()
    : number(0)
    , is_new(0)
{
    // Pairings are sorted by the text of their id, not by its value: "10" comes before "9".
    mEntries.SetSorted(true);
}

LobbyTournamentRound::~LobbyTournamentRound()
{
    Clear();
}

bool LobbyTournamentRound::CheckList(const QNVString& aList)
{
    QNVStringList entries;
    entries.Split(aList, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
        if (!SplitEntry(entries.Key(e), fields))
            return false;
    // A text without entries passes the loop unchecked, so the count has to refuse it.
    return entries.Count() > 0;
}

bool LobbyTournamentRound::Set(int aRound, const QNVString& aLabel, const QNVString& aList,
                               LobbyEvents* aEvents)
{
    // Comes before Clear, so that a bad list leaves the old pairings in place.
    if (!CheckList(aList))
        return false;
    Clear();
    QNVStringList entries;
    entries.Split(aList, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
    {
        // The result needs no test, since CheckList has just accepted the same entries.
        SplitEntry(entries.Key(e), fields);
        LobbyRoundEntry* entry = new LobbyRoundEntry;
        entry->id = fields.Key(0);
        entry->player1 = fields.Key(1);
        entry->score1 = fields.Key(2);
        entry->penalties1 = fields.Key(3);
        entry->gave_up1 = ReadFlag(fields.Key(4));
        entry->player2 = fields.Key(5);
        entry->score2 = fields.Key(6);
        entry->penalties2 = fields.Key(7);
        entry->gave_up2 = ReadFlag(fields.Key(8));
        entry->winner = fields.Key(9);
        entry->finished = ReadFlag(fields.Key(10));
        // The entry is complete but not yet listed, so the receiver can still adjust it and cannot
        // find it through this round.
        if (aEvents)
            aEvents->OnRoundEntryAdded(aRound, entry);
        int index = 0;
        // When an id comes twice in one list, the later entry wins. The old one is deleted here
        // because its pointer is lost once the slot is overwritten; the receiver has been told of
        // both.
        if (LobbyRoundEntry* old = Find(entry->id, &index))
        {
            delete old;
            mEntries.SetValue(index, entry);
        }
        else
        {
            mEntries.AddWithValue(entry->id, entry);
        }
    }
    // Set only after the loop, which is why the callbacks get aRound instead of number.
    number = aRound;
    label = aLabel;
    is_new = 1;
    return true;
}

bool LobbyTournamentRound::Update(const QNVString& aList, LobbyEvents* aEvents)
{
    if (!CheckList(aList))
        return false;
    QNVStringList entries;
    entries.Split(aList, ',');
    QNVStringList fields;
    for (int e = 0; e < entries.Count(); ++e)
    {
        SplitEntry(entries.Key(e), fields);
        // Entries are changed in place, so pointers to them stay valid through an update.
        LobbyRoundEntry* entry = Find(fields.Key(0));
        if (!entry)
            continue;
        entry->score1 = fields.Key(2);
        entry->penalties1 = fields.Key(3);
        entry->gave_up1 = ReadFlag(fields.Key(4));
        entry->player2 = fields.Key(5);
        entry->score2 = fields.Key(6);
        entry->penalties2 = fields.Key(7);
        entry->gave_up2 = ReadFlag(fields.Key(8));
        entry->winner = fields.Key(9);
        entry->finished = ReadFlag(fields.Key(10));
        // The receiver sees the new values; it is called for unfinished pairings too and has to
        // look at finished itself.
        if (aEvents)
            aEvents->OnRoundEntryResult(number, entry);
    }
    is_new = 1;
    return true;
}

bool LobbyTournamentRound::DeleteEntry(int aId)
{
    int index = 0;
    if (LobbyRoundEntry* entry = Find(QNVString::FromInt(aId), &index))
    {
        // Delete the record while its slot still holds the pointer, then remove the slot.
        delete entry;
        mEntries.Delete(index);
    }
    // An unknown id is no error: the flag is raised and the result is true all the same.
    is_new = 1;
    return true;
}

bool LobbyTournamentRound::ChangePlayers(int aId, const QNVString& aPlayer1, const QNVString& aPlayer2,
                                         LobbyEvents* aEvents)
{
    if (LobbyRoundEntry* entry = Find(QNVString::FromInt(aId)))
    {
        // Only the names change; scores, winner and finished stay. Both are in place before the
        // receiver is called, as it reads them from the entry.
        entry->player1 = aPlayer1;
        entry->player2 = aPlayer2;
        if (aEvents)
            aEvents->OnRoundEntryChanged(number, entry);
    }
    is_new = 1;
    return true;
}

LobbyRoundEntry* LobbyTournamentRound::Find(const QNVString& aId, int* aIndex) const
{
    int position = 0;
    if (!mEntries.Find(aId, position))
        return nullptr;
    // Written only on a hit, so a caller's index keeps its value when the id is unknown.
    if (aIndex)
        *aIndex = position;
    return static_cast<LobbyRoundEntry*>(mEntries.Value(position));
}

LobbyRoundEntry* LobbyTournamentRound::GetEntry(int aIndex) const
{
    return static_cast<LobbyRoundEntry*>(mEntries.Value(aIndex));
}

void LobbyTournamentRound::Clear()
{
    // The list does not own what its values point to, so the entries go first; clearing it first
    // would leak them.
    for (int i = 0; i < mEntries.Count(); ++i)
        delete static_cast<LobbyRoundEntry*>(mEntries.Value(i));
    mEntries.Clear();
    is_new = 1;
}

LobbyTournamentSchedule::LobbyTournamentSchedule()
    : changed(0)
{
    mRounds.SetSorted(true);
}

LobbyTournamentSchedule::~LobbyTournamentSchedule()
{
    Clear();
}

bool LobbyTournamentSchedule::AddRound(int aRound, const QNVString& aLabel, const QNVString& aList,
                                       LobbyEvents* aEvents)
{
    // The bound also keeps round numbers within the five digits of RoundKey.
    if (aRound < 0 || aRound > kLobbyMaxRound)
        return false;
    // A repeated message therefore raises no second OnRoundEntryAdded. To replace a round, the
    // schedule has to be cleared first.
    if (FindRound(aRound))
        return true;
    LobbyTournamentRound* round = new LobbyTournamentRound;
    // A round whose list is refused never enters the schedule, so it has to be freed here.
    if (!round->Set(aRound, aLabel, aList, aEvents))
    {
        delete round;
        return false;
    }
    mRounds.AddWithValue(RoundKey(aRound), round);
    changed = 1;
    return true;
}

bool LobbyTournamentSchedule::UpdateEntries(int aRound, const QNVString& aList, LobbyEvents* aEvents)
{
    LobbyTournamentRound* round = FindRound(aRound);
    // Results mark only the round's is_new; changed is left alone, unlike in the edits below.
    return round && round->Update(aList, aEvents);
}

bool LobbyTournamentSchedule::DeleteEntry(int aRound, int aId)
{
    LobbyTournamentRound* round = FindRound(aRound);
    if (!round)
        return false;
    // Raised once the round is found, even if it has no pairing with this id.
    changed = 1;
    return round->DeleteEntry(aId);
}

bool LobbyTournamentSchedule::ChangePlayers(int aRound, int aId, const QNVString& aPlayer1,
                                            const QNVString& aPlayer2, LobbyEvents* aEvents)
{
    LobbyTournamentRound* round = FindRound(aRound);
    if (!round)
        return false;
    changed = 1;
    return round->ChangePlayers(aId, aPlayer1, aPlayer2, aEvents);
}

LobbyTournamentRound* LobbyTournamentSchedule::FindRound(int aRound) const
{
    if (aRound < 0 || aRound > kLobbyMaxRound)
        return nullptr;
    int position = 0;
    if (!mRounds.Find(RoundKey(aRound), position))
        return nullptr;
    return static_cast<LobbyTournamentRound*>(mRounds.Value(position));
}

LobbyTournamentRound* LobbyTournamentSchedule::GetRound(int aIndex) const
{
    return static_cast<LobbyTournamentRound*>(mRounds.Value(aIndex));
}

void LobbyTournamentSchedule::Clear()
{
    // Deleting a round also frees its pairings through its destructor.
    for (int i = 0; i < mRounds.Count(); ++i)
        delete static_cast<LobbyTournamentRound*>(mRounds.Value(i));
    mRounds.Clear();
    changed = 1;
}

void LobbyTournamentSchedule::ClearNewFlags()
{
    // Lowers the flags on both levels; LobbyTournament::Update calls this at its end.
    for (int i = 0; i < mRounds.Count(); ++i)
        static_cast<LobbyTournamentRound*>(mRounds.Value(i))->is_new = 0;
    changed = 0;
}
