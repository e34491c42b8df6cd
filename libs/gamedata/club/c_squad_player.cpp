/*
 * Turns a player's text entry or a purchase reply into card, slot and statistic data, and computes
 * attributes and rating from it. Loading starts with reset(), looks up each id in the database and
 * ends by storing the name and move code as the confirmed state. Renames and move swaps then
 * differ from that state until confirm() accepts them or revert() undoes them, and changed_text()
 * writes out the difference. Setting or clearing a move card instead updates the confirmed code at
 * once, and is refused while a change is pending. Slot entries are owned here; the card
 * definitions they point to are not.
 */
#include "libs/gamedata/club/c_squad_player.h"

#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/XPPatchDef.h"
#include "libs/gamedata/cards/find_key_value.h"
#include "libs/gamedata/club/c_squad.h"
#include "libs/gamedata/club/c_staff_slots.h"
#include "libs/gamedata/club/club_card_codes.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

#include "libs/foundation/text/QNVStringList.h"

namespace
{

// Penalty in percent by card type (K, V, M, A) and position letter (k, v, m, a).
const int kPenalty[4][4] = {{0, 20, 40, 60}, {20, 0, 20, 40}, {40, 20, 0, 20}, {60, 40, 20, 0}};

// Accepts lower-case letters only, so position_penalty() converts its letters first. -1 means no
// such row or column.
int LetterIndex(char aLetter)
{
    switch (aLetter)
    {
        case 'k': return 0;
        case 'v': return 1;
        case 'm': return 2;
        case 'a': return 3;
        default: return -1;
    }
}

int Truncate(double aValue)
{
    return static_cast<int>(aValue);
}

} // namespace

// Any rank outside 1 to 5 gets 1.2, including 0 and negative values.
float squad_rank_factor(int rank)
{
    switch (rank)
    {
        case 1: return 1.0f;
        case 2: return 1.08f;
        case 3: return 1.13f;
        case 4: return 1.17f;
        case 5: return 1.19f;
        default: return 1.2f;
    }
}

// The slot arrays must start as null because reset() deletes whatever they hold. status_value is
// set here since reset() does not touch it.
c_squad_player::c_squad_player()
    : card(nullptr)
    , status_value(0)
    , m_xp_patches(nullptr)
    , m_bonus{}
    , m_attack{}
    , m_defense{}
{
    reset();
}

c_squad_player::~c_squad_player()
{
    reset();
}

// Replaces the entry and frees the old one, so pointers handed out earlier for this slot become
// invalid. Only the entry is owned, not the definition.
void c_squad_player::put_slot(c_card_slot_entry*& slot, const BasicCardDef* def, int id)
{
    delete slot;
    slot = new c_card_slot_entry{def, id, 0};
}

void c_squad_player::empty_slot(c_card_slot_entry*& slot)
{
    delete slot;
    slot = nullptr;
}

void c_squad_player::clear_slots()
{
    for (int i = 0; i < kSlots; ++i)
    {
        empty_slot(m_bonus[i]);
        empty_slot(m_attack[i]);
        empty_slot(m_defense[i]);
    }
}

// Also drops the squad pointer and the place, so a player has to be loaded before it is added to a
// squad, not after.
void c_squad_player::reset()
{
    card = nullptr;
    card_id = 0;
    player_id = 0;
    name = QNVString();
    rank = 0;
    status_flag = 0;
    status_date[0] = status_date[1] = status_date[2] = 0;
    statistic1 = statistic2 = statistic3 = statistic4 = 0;
    lineup_position = -1;
    squad = nullptr;
    clear_slots();
    // Has to follow clear_slots(): the stored code must describe ten empty slots, so that a fresh
    // player does not count as changed.
    stored_move_code = build_move_code();
    stored_name = QNVString();
    experience = 0;
    form = 100;
}

// Needs 15 or 16 fields, a nonzero id and rank, and a card known to the database. If any check
// fails, the player is reset and false is returned, so no half-read entry remains.
bool c_squad_player::from_entry(const QNVString& text, const SoccerDatabase* database)
{
    reset();
    QNVStringList fields;
    fields.Split(text, ':');
    const int count = fields.Count();
    bool accepted = database && (count == 15 || count == 16);
    if (accepted)
    {
        player_id = fields.Key(0).ToInt(0);
        name = fields.Key(1);
        rank = fields.Key(2).ToInt(0);
        card_id = fields.Key(3).ToInt(0);
        card = card_id != 0 ? database->GetPlayerCard(card_id) : nullptr;
        accepted = player_id != 0 && rank != 0 && card;
    }
    // Date and status value are read and checked only when field 4 is above 0; otherwise
    // status_flag stays 0 and those fields cannot cause a refusal.
    if (accepted && fields.Key(4).ToInt(0) > 0)
    {
        status_flag = 1;
        QNVStringList date;
        date.Split(fields.Key(5), '-');
        if (date.Count() < 3)
        {
            accepted = false;
        }
        else
        {
            for (int i = 0; i < 3; ++i)
                status_date[i] = date.Key(i).ToInt(-1);
            status_value = fields.Key(6).ToInt(-1);
            // Of the three date parts only the first is checked for being negative.
            accepted = status_date[0] >= 0 && status_value >= 0;
        }
    }
    if (!accepted)
    {
        reset();
        return false;
    }
    statistic1 = fields.Key(7).ToInt(0);
    statistic2 = fields.Key(8).ToInt(0);
    // Fields 9 and 10 fill statistic4 and then statistic3, so the entry's order differs from that
    // of the members.
    statistic4 = fields.Key(9).ToInt(0);
    statistic3 = fields.Key(10).ToInt(0);
    experience = fields.Key(11).ToInt(0);
    form = fields.Key(12).ToInt(0);
    // A form of 0 is taken as 100, the same value reset() gives.
    if (form == 0)
        form = 100;
    read_bonus_code(fields.Key(13), database);
    read_move_code(fields.Key(14), database);
    if (count == 16)
        read_xp_code(fields.Key(15), database);
    else
        m_xp_patches.Clear();
    // A player without a name of its own takes the card's. This comes before stored_name is set,
    // so the substitution does not count as a rename.
    if (name.IsEmpty())
        name = card->Name;
    stored_name = name;
    stored_move_code = build_move_code();
    return true;
}

// Goes on only if the reply's error value is 0 and its id is positive. The new player starts at
// rank 1 with the card's name, and the slot codes are read before the stored state is taken from
// them.
bool c_squad_player::from_reply(const PlayerCardDef* from_card, const QNVString& reply,
                                const SoccerDatabase* database)
{
    reset();
    if (!from_card || !database)
        return false;
    QNVStringList lines;
    lines.Split(reply, ';');
    if (find_key_value(lines, "error").ToInt(1) != 0)
        return false;
    const int id = find_key_value(lines, "id").ToInt(0);
    if (id <= 0)
        return false;
    player_id = id;
    name = from_card->Name;
    rank = 1;
    card = from_card;
    card_id = from_card->ID;
    status_flag = 0;
    read_bonus_code(find_key_value(lines, "bcards"), database);
    read_move_code(find_key_value(lines, "mcards"), database);
    stored_name = name;
    stored_move_code = build_move_code();
    return true;
}

// An id of 0 or one the database does not know empties its slot, so old entries never survive a
// read. With a null database all five slots end up empty.
void c_squad_player::read_bonus_code(const QNVString& code, const SoccerDatabase* database)
{
    const QNVString padded = club_code_padded(code, kSlots);
    for (int i = 0; i < kSlots; ++i)
    {
        const int id = club_code_pair(padded, i);
        const BonusCardDef* def = (id && database) ? database->GetBonusCard(id) : nullptr;
        if (def)
            put_slot(m_bonus[i], def, id);
        else
            empty_slot(m_bonus[i]);
    }
}

void c_squad_player::read_move_code(const QNVString& code, const SoccerDatabase* database)
{
    const QNVString padded = club_code_padded(code, 2 * kSlots);
    for (int i = 0; i < 2 * kSlots; ++i)
    {
        const int id = club_code_pair(padded, i);
        const MoveCardDef* def = (id && database) ? database->GetMoveCard(id) : nullptr;
        // The first five ids are attack moves and the next five defence moves: i = 7 fills
        // m_defense[2]. build_move_code() writes in the same order, which revert() relies on.
        c_card_slot_entry*& slot = i < kSlots ? m_attack[i] : m_defense[i - kSlots];
        if (def)
            put_slot(slot, def, id);
        else
            empty_slot(slot);
    }
}

// Ids without a patch are skipped, not kept as gaps, so an index into the list need not match the
// position in the code.
void c_squad_player::read_xp_code(const QNVString& code, const SoccerDatabase* database)
{
    m_xp_patches.Clear();
    const QNVString padded = club_code_padded(code, kMaxXPPatches);
    for (int i = 0; i < kMaxXPPatches; ++i)
    {
        const int id = club_code_pair(padded, i);
        const XPPatchDef* patch = (id && database) ? database->GetXPPatch(id) : nullptr;
        // The list takes non-const pointers, hence the cast; xp_patch_at() hands the patch back as
        // const.
        if (patch)
            m_xp_patches.Add(const_cast<XPPatchDef*>(patch));
    }
}

QNVString c_squad_player::build_move_code() const
{
    QNVString code;
    club_code_append_slots(code, m_attack, kSlots);
    club_code_append_slots(code, m_defense, kSlots);
    return code;
}

QNVString c_squad_player::build_bonus_code() const
{
    QNVString code;
    club_code_append_slots(code, m_bonus, kSlots);
    return code;
}

// Fails at ten patches or for an unknown id. The same patch can be added twice and then counts
// twice in the attributes.
bool c_squad_player::add_xp_patch(int patch_id, const SoccerDatabase* database)
{
    if (!database || m_xp_patches.Count() >= kMaxXPPatches)
        return false;
    const XPPatchDef* patch = database->GetXPPatch(patch_id);
    if (!patch)
        return false;
    m_xp_patches.Add(const_cast<XPPatchDef*>(patch));
    return true;
}

// ---- slots ----

const c_card_slot_entry* c_squad_player::get_bonus_card(int n) const
{
    // The pointer is borrowed and holds only until the slot is refilled, emptied or read again. An
    // empty slot and an index outside 0 to 4 both give null.
    return (n >= 0 && n < kSlots) ? m_bonus[n] : nullptr;
}

const c_card_slot_entry* c_squad_player::get_attack_move(int n) const
{
    return (n >= 0 && n < kSlots) ? m_attack[n] : nullptr;
}

const c_card_slot_entry* c_squad_player::get_defense_move(int n) const
{
    return (n >= 0 && n < kSlots) ? m_defense[n] : nullptr;
}

bool c_squad_player::set_bonus_card(const BonusCardDef* def, int n)
{
    // The fit test comes first because it also rejects a null def, which the next test would
    // dereference.
    if (!fits_bonus_slot(def, n) || !club_code_accepts(def->ID, "c_squad_player::set_bonus_card"))
        return false;
    put_slot(m_bonus[n], def, def->ID);
    return true;
}

bool c_squad_player::set_attack_move(const MoveCardDef* def, int n)
{
    // A pending rename or swap blocks this, because storing the new move code below would silently
    // confirm an unconfirmed swap.
    if (!fits_attack_slot(def, n) || is_changed() ||
        !club_code_accepts(def->ID, "c_squad_player::set_attack_move"))
        return false;
    put_slot(m_attack[n], def, def->ID);
    stored_move_code = build_move_code();
    return true;
}

// Follows the same rule as set_attack_move(): no pending change may exist, since the whole move
// code is stored again afterwards.
bool c_squad_player::set_defense_move(const MoveCardDef* def, int n)
{
    if (!fits_defense_slot(def, n) || is_changed() ||
        !club_code_accepts(def->ID, "c_squad_player::set_defense_move"))
        return false;
    put_slot(m_defense[n], def, def->ID);
    stored_move_code = build_move_code();
    return true;
}

// Bonus cards are not part of the move code, so neither the pending check nor a new stored code is
// needed.
bool c_squad_player::clear_bonus_card(int n)
{
    if (n < 0 || n >= kSlots || !m_bonus[n])
        return false;
    empty_slot(m_bonus[n]);
    return true;
}

// Refused while a change is pending, and also for a slot that is already empty.
bool c_squad_player::clear_attack_move(int n)
{
    if (n < 0 || n >= kSlots || is_changed() || !m_attack[n])
        return false;
    empty_slot(m_attack[n]);
    stored_move_code = build_move_code();
    return true;
}

bool c_squad_player::clear_defense_move(int n)
{
    if (n < 0 || n >= kSlots || is_changed() || !m_defense[n])
        return false;
    empty_slot(m_defense[n]);
    stored_move_code = build_move_code();
    return true;
}

// Exchanges only the pointers and leaves stored_move_code alone, so swapping two different moves
// makes is_changed() true until confirm() or revert(). Equal indices succeed without effect.
bool c_squad_player::swap_attack_moves(int a, int b)
{
    if (a < 0 || a >= kSlots || b < 0 || b >= kSlots)
        return false;
    c_card_slot_entry* held = m_attack[a];
    m_attack[a] = m_attack[b];
    m_attack[b] = held;
    return true;
}

bool c_squad_player::swap_defense_moves(int a, int b)
{
    if (a < 0 || a >= kSlots || b < 0 || b >= kSlots)
        return false;
    c_card_slot_entry* held = m_defense[a];
    m_defense[a] = m_defense[b];
    m_defense[b] = held;
    return true;
}

namespace
{
int CountFilled(c_card_slot_entry* const* aSlots)
{
    int filled = 0;
    for (int i = 0; i < c_squad_player::kSlots; ++i)
        filled += aSlots[i] ? 1 : 0;
    return filled;
}
} // namespace

int c_squad_player::count_bonus_cards() const
{
    return CountFilled(m_bonus);
}
int c_squad_player::count_attack_moves() const
{
    return CountFilled(m_attack);
}
int c_squad_player::count_defense_moves() const
{
    return CountFilled(m_defense);
}

bool c_squad_player::fits_bonus_slot(const BonusCardDef* def, int n) const
{
    // Slot on the card counts from 1 and n from 0, so a card with Slot 3 fits only n = 2.
    return def && n >= 0 && n < kSlots && def->Slot == n + 1 && def->CanBeUsedBy(card);
}

// A move with Werking "D" is kept out, and so is one already in any attack slot, including slot n
// itself. An occupied slot is no obstacle otherwise; set_attack_move() then replaces its card.
bool c_squad_player::fits_attack_slot(const MoveCardDef* def, int n) const
{
    if (!def || n < 0 || n >= kSlots || def->Werking == "D" || !def->CanBeUsedBy(card))
        return false;
    for (const c_card_slot_entry* slot : m_attack)
    {
        if (slot && slot->card_id == def->ID)
            return false;
    }
    return true;
}

// Mirrors the attack test with "A" kept out. Only the defence slots are searched for duplicates,
// so the same move may also stand in an attack slot.
bool c_squad_player::fits_defense_slot(const MoveCardDef* def, int n) const
{
    if (!def || n < 0 || n >= kSlots || def->Werking == "A" || !def->CanBeUsedBy(card))
        return false;
    for (const c_card_slot_entry* slot : m_defense)
    {
        if (slot && slot->card_id == def->ID)
            return false;
    }
    return true;
}

bool c_squad_player::holds_bonus_card(int id) const
{
    for (const c_card_slot_entry* slot : m_bonus)
    {
        if (slot && slot->card_id == id)
            return true;
    }
    return false;
}

// ---- attributes ----

namespace
{

// The order of the columns must match the Attribute enum, whose value is used directly as the
// index. The same goes for the three helpers below.
int CardColumn(const PlayerCardDef* aCard, int aWhich)
{
    const int columns[] = {aCard->Conditie, aCard->Snelheid, aCard->Verdediging, aCard->Aanval,
                           aCard->Stealth,  aCard->Schot,    aCard->Accuracy,    aCard->Stunresistence};
    return columns[aWhich];
}

int BonusColumn(const BonusCardDef* aCard, int aWhich)
{
    const int columns[] = {aCard->BonusConditie, aCard->BonusSnelheid, aCard->BonusVerdediging,
                           aCard->BonusAanval,   aCard->BonusStealth,  aCard->BonusSchot};
    return columns[aWhich];
}

int ComboValue(const CardComboDef* aCombo, int aWhich)
{
    const int values[] = {aCombo->Stamina, aCombo->Speed,   aCombo->Defense,
                          aCombo->Attack,  aCombo->Stealth, aCombo->Shot};
    return values[aWhich];
}

int PatchColumn(const XPPatchDef* aPatch, int aWhich)
{
    const int columns[] = {aPatch->Conditie, aPatch->Snelheid, aPatch->Verdediging, aPatch->Aanval,
                           aPatch->Stealth,  aPatch->Schot,    aPatch->Accuracy,    aPatch->Stunresistance};
    return columns[aWhich];
}

} // namespace

// Adds bonus cards, combos and XP patches to the card's value scaled by rank, then takes off the
// position penalty. Only the card's own value is scaled: at rank 2 a column of 60 gives 64.8, cut
// to 64, and a bonus of 6 makes it 70. Without a card the result is 0.
int c_squad_player::attribute(Attribute which, const c_tactic* tactic) const
{
    if (!card)
        return 0;
    int value = Truncate(static_cast<double>(squad_rank_factor(rank)) * CardColumn(card, which));
    // Bonus cards and combos have only six columns, so accuracy and stun must stay out of this
    // block or the index would run past their arrays.
    if (which < kAccuracy)
    {
        for (const c_card_slot_entry* slot : m_bonus)
        {
            if (!slot)
                continue;
            const BonusCardDef* bonus = static_cast<const BonusCardDef*>(slot->card);
            value += BonusColumn(bonus, which);
            value += ComboValue(bonus->GetOutfitCombo(this), which);
            value += ComboValue(bonus->GetMatchCombo(this), which);
        }
        value += ComboValue(card->GetTeamCombo(this, squad), which);
    }
    for (int i = 0; i < m_xp_patches.Count(); ++i)
        value += PatchColumn(xp_patch_at(i), which);
    const int penalty = position_penalty(tactic);
    // Returning here also keeps the value exact. 0.01f is slightly below 0.01, so a penalty of 0
    // sent through the formula would turn 70 into 69.
    if (penalty == 0)
        return value;
    return Truncate(static_cast<double>(100 - penalty) * static_cast<double>(0.01f) * value);
}

int c_squad_player::get_stamina(const c_tactic* tactic) const
{
    return attribute(kStamina, tactic);
}
int c_squad_player::get_speed(const c_tactic* tactic) const
{
    return attribute(kSpeed, tactic);
}
int c_squad_player::get_defense(const c_tactic* tactic) const
{
    return attribute(kDefense, tactic);
}
int c_squad_player::get_attack(const c_tactic* tactic) const
{
    return attribute(kAttack, tactic);
}
int c_squad_player::get_stealth(const c_tactic* tactic) const
{
    return attribute(kStealth, tactic);
}
int c_squad_player::get_shot(const c_tactic* tactic) const
{
    return attribute(kShot, tactic);
}
int c_squad_player::get_accuracy(const c_tactic* tactic) const
{
    return attribute(kAccuracy, tactic);
}
int c_squad_player::get_stun_resistance(const c_tactic* tactic) const
{
    return attribute(kStun, tactic);
}

// Mean of the first six attributes without a position penalty; accuracy and stun resistance are
// left out. A sum of 300 gives 50.
float c_squad_player::get_rating() const
{
    const int sum = get_stamina(nullptr) + get_speed(nullptr) + get_defense(nullptr) + get_attack(nullptr) +
                    get_stealth(nullptr) + get_shot(nullptr);
    return static_cast<float>(static_cast<double>(sum) * static_cast<double>(1.0f / 6.0f));
}

// Looks up the percentage lost by playing out of position: a type V card on an 'a' position loses
// 40. Without a tactic or a card, on the bench (11 to 13) or unplaced, nothing is lost.
int c_squad_player::position_penalty(const c_tactic* tactic) const
{
    if (!tactic || !card || lineup_position < 0 || lineup_position > 10)
        return 0;
    const char letter = tactic->positions[lineup_position].type;
    const int column =
        LetterIndex(letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter);
    // The shift assumes one upper-case letter: 'V' becomes 'v', row 1. Any other type gives -1 and
    // thus no penalty.
    const int row = card->Type.Length() == 1 ? LetterIndex(static_cast<char>(card->Type[0] - 'A' + 'a')) : -1;
    if (row < 0 || column < 0)
        return 0;
    return kPenalty[row][column];
}

// Every full 25 points of experience add a year: 60 points and Geboortejaar 1985 give 2 + 2007 -
// 1985 = 24. The result is capped at 50.
int c_squad_player::get_age() const
{
    if (!card)
        return 0;
    const int age = experience / 25 + 2007 - card->Geboortejaar;
    return age > 50 ? 50 : age;
}

// ---- combos ----

int c_squad_player::collect_combos(QNVStringList& out) const
{
    out.Clear();
    const auto add = [&out](const CardComboDef* combo)
    {
        // Combos with an empty name are left out here, although attribute() adds their values like
        // any other.
        if (combo && !combo->Name.IsEmpty())
            out.AddWithValue(combo->Name, const_cast<CardComboDef*>(combo));
    };
    for (const c_card_slot_entry* slot : m_bonus)
    {
        if (!slot)
            continue;
        const BonusCardDef* bonus = static_cast<const BonusCardDef*>(slot->card);
        add(bonus->GetOutfitCombo(this));
        add(bonus->GetMatchCombo(this));
    }
    if (card)
        add(card->GetTeamCombo(this, squad));
    return out.Count();
}

// Returns the first of this player's combos whose ID is missing from the given list. With own
// combos 3 and 7 and a list holding 3, that is combo 7. Null means that all are listed or that no
// list was given.
const CardComboDef* c_squad_player::list_combo_partners(const QNVStringList* combos) const
{
    if (!combos)
        return nullptr;
    QNVStringList own;
    collect_combos(own);
    for (int i = 0; i < own.Count(); ++i)
    {
        const CardComboDef* combo = static_cast<const CardComboDef*>(own.Value(i));
        bool known = false;
        for (int j = 0; j < combos->Count() && !known; ++j)
        {
            const CardComboDef* other = static_cast<const CardComboDef*>(combos->Value(j));
            known = other && other->ID == combo->ID;
        }
        if (!known)
            return combo;
    }
    return nullptr;
}

// ---- changes ----

bool c_squad_player::is_changed() const
{
    // Compares built codes, not slot pointers, so swapping two moves and then swapping them back
    // counts as unchanged.
    return name != stored_name || build_move_code() != stored_move_code;
}

// Writes id, name and moves with two colons in every case and leaves unchanged parts empty. Player
// 12 renamed to Jan with the same moves gives "12:Jan:".
QNVString c_squad_player::changed_text() const
{
    QNVString text = QNVString::FromInt(player_id);
    text += ":";
    if (name != stored_name)
        text += name;
    text += ":";
    const QNVString moves = build_move_code();
    if (moves != stored_move_code)
        text += moves;
    return text;
}

// Makes the current name and moves the state that later changes are compared with and that
// revert() returns to.
void c_squad_player::confirm()
{
    stored_name = name;
    stored_move_code = build_move_code();
}

// Rebuilds the move slots from the stored code, so it needs the database to find the cards; with
// null the slots would all be emptied. Bonus cards and XP patches are not touched.
void c_squad_player::revert(const SoccerDatabase* database)
{
    name = stored_name;
    read_move_code(stored_move_code, database);
}
