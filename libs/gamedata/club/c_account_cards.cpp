// The club record's card operations: adding and recording cards, the cards that fit a
// squad player's slot or are free for a staff or building slot, the EP sums and the use
// of doctor and trainer items.
#include "libs/gamedata/club/c_account_data.h"

#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/cards/c_xp_patch_list.h"
#include "libs/gamedata/club/c_squad_player.h"

#include <cstdint>

namespace
{

// Upper limit per card ID, used for the owned lists by can_add_card and for the removed lists by
// remove_card. A count of 249 still takes one more, 250 does not. The server texts carry each
// count as one hex pair, which ends at 255.
const int kMostOfOneCard = 250;

// Keeps the two output lists parallel: index i in aCounts belongs to index i in aCards. The count
// is stored in the pointer value itself, not behind it, so a reader casts it back through intptr_t
// and must not dereference or free it.
void AddPair(QNVList* aCards, QNVList* aCounts, const BasicCardDef* aCard, int aCount)
{
    aCards->Add(const_cast<BasicCardDef*>(aCard));
    aCounts->Add(reinterpret_cast<void*>(static_cast<intptr_t>(aCount)));
}

// Selects both the slot test in Fits and the owned list to search through ClubKindOfQuery; the two
// functions must agree for each value.
enum SlotQuery
{
    kBonusSlot,
    kAttackSlot,
    kDefenseSlot
};

// The static casts are valid only because collect_for_slot takes aCard from the kind that
// ClubKindOfQuery names for the same query. A new query value must be added in both places, since
// the default branch here treats it as a defense slot.
bool Fits(const c_squad_player* aPlayer, int aQuery, const BasicCardDef* aCard, int aSlot)
{
    switch (aQuery)
    {
        case kBonusSlot: return aPlayer->fits_bonus_slot(static_cast<const BonusCardDef*>(aCard), aSlot);
        case kAttackSlot: return aPlayer->fits_attack_slot(static_cast<const MoveCardDef*>(aCard), aSlot);
        default: return aPlayer->fits_defense_slot(static_cast<const MoveCardDef*>(aCard), aSlot);
    }
}

// Attack and defense queries search the same list of owned moves; Fits then tells them apart.
int ClubKindOfQuery(int aQuery)
{
    return aQuery == kBonusSlot ? c_account_data::kBonus : c_account_data::kMove;
}

// Player cards for the free list: K, V, M, A, other; League and Number highest first.
int CompareFreePlayers(const void* aLeft, const void* aRight)
{
    const PlayerCardDef* left = static_cast<const PlayerCardDef*>(aLeft);
    const PlayerCardDef* right = static_cast<const PlayerCardDef*>(aRight);
    // A smaller position index sorts first, while the two tests below put the larger value first:
    // League 3 against League 2 gives -1 for the 3.
    if (left->GetPositionIndex() != right->GetPositionIndex())
        return left->GetPositionIndex() < right->GetPositionIndex() ? -1 : 1;
    if (left->League != right->League)
        return left->League > right->League ? -1 : 1;
    if (left->Number != right->Number)
        return left->Number > right->Number ? -1 : 1;
    return 0;
}

} // namespace

// ---- adding and recording ----

bool c_account_data::can_add_card(int kind, int card_id) const
{
    // The order of the tests matters: club_card rejects a kind out of range before cards is
    // indexed with it. It also returns null without a database, so nothing can be added until one
    // is set.
    return card_id != 0 && club_card(kind, card_id) && cards[kind].get_count(card_id) < kMostOfOneCard;
}

bool c_account_data::add_card(int kind, int card_id)
{
    if (!can_add_card(kind, card_id))
        return false;
    cards[kind].add(card_id, 1);
    return true;
}

// Records a removal by counting the card up in the removed list of its kind. The owned list is not
// lowered here, so owned counts read afterwards are unchanged.
bool c_account_data::remove_card(int kind, int card_id)
{
    // The kind is checked first because it is used as an offset from kRemoved. The limit is tested
    // on the removed count, not on the owned one.
    if (kind < 0 || kind >= kKinds || card_id == 0 || !club_card(kind, card_id) ||
        cards[kRemoved + kind].get_count(card_id) >= kMostOfOneCard)
        return false;
    cards[kRemoved + kind].add(card_id, 1);
    return true;
}

// ---- slot queries ----

bool c_account_data::collect_for_slot(int query, const c_squad_player* player, int n, QNVList* out_cards,
                                      QNVList* out_counts) const
{
    // Without lists only the answer is wanted: whether any owned card fits.
    if (!player || !m_database)
        return false;
    // Only out_cards is tested, so the two lists must be given together or both left null; the
    // public collect functions check that before calling. With a null player or no database the
    // function has already returned and the lists keep their old content.
    if (out_cards)
    {
        out_cards->Clear();
        out_counts->Clear();
    }
    const c_card_count_list& owned = cards[ClubKindOfQuery(query)];
    for (int i = 0; i < owned.size(); ++i)
    {
        int count = 0;
        const int id = owned.get_at(i, &count);
        const BasicCardDef* card = club_card(ClubKindOfQuery(query), id);
        // An ID the database does not know is skipped, not treated as an error.
        if (!card || !Fits(player, query, card, n))
            continue;
        // The yes or no question is settled by the first fitting card, so the search ends here.
        if (!out_cards)
            return true;
        AddPair(out_cards, out_counts, card, count);
    }
    // Without lists, getting this far means that nothing fitted, hence false. With lists it means
    // the search ran to its end, hence true even if they are empty.
    return out_cards != nullptr;
}

bool c_account_data::has_bonus_card_for_slot(const c_squad_player* player, int n) const
{
    // The two null lists turn the search into a plain yes or no answer.
    return collect_for_slot(kBonusSlot, player, n, nullptr, nullptr);
}

bool c_account_data::has_attack_move_for_slot(const c_squad_player* player, int n) const
{
    return collect_for_slot(kAttackSlot, player, n, nullptr, nullptr);
}

bool c_account_data::has_defense_move_for_slot(const c_squad_player* player, int n) const
{
    return collect_for_slot(kDefenseSlot, player, n, nullptr, nullptr);
}

// True says that the lists were refilled, not that a card was found; check their count, or ask
// has_bonus_card_for_slot. The same holds for the attack and defense versions below.
bool c_account_data::collect_bonus_cards_for_slot(const c_squad_player* player, int n, QNVList* out_cards,
                                                  QNVList* out_counts) const
{
    return out_cards && out_counts && collect_for_slot(kBonusSlot, player, n, out_cards, out_counts);
}

bool c_account_data::collect_attack_moves_for_slot(const c_squad_player* player, int n, QNVList* out_cards,
                                                   QNVList* out_counts) const
{
    return out_cards && out_counts && collect_for_slot(kAttackSlot, player, n, out_cards, out_counts);
}

bool c_account_data::collect_defense_moves_for_slot(const c_squad_player* player, int n, QNVList* out_cards,
                                                    QNVList* out_counts) const
{
    return out_cards && out_counts && collect_for_slot(kDefenseSlot, player, n, out_cards, out_counts);
}

// Gives at most one pair, the card the squad player was made from. The result is true even when no
// pair was added, so callers must look at the list's count.
bool c_account_data::collect_player_card(const c_squad_player* player, QNVList* out_cards,
                                         QNVList* out_counts) const
{
    if (!out_cards || !out_counts || !player || !m_database)
        return false;
    out_cards->Clear();
    out_counts->Clear();
    const int count = cards[kPlayer].get_count(player->card_id);
    const BasicCardDef* card = club_card(kPlayer, player->card_id);
    // A count of -1 is taken as no entry in the owned list. A count of 0 would still be listed,
    // unlike in owns_player_card_of, which asks for more than 0.
    if (count != -1 && card)
        AddPair(out_cards, out_counts, card, count);
    return true;
}

bool c_account_data::owns_player_card_of(const c_squad_player* player) const
{
    // Asking for more than 0 rules out both an empty count and the -1 that collect_player_card
    // tests for.
    return player && m_database && cards[kPlayer].get_count(player->card_id) > 0;
}

// Asks whether the player's card may use any owned bonus card at all. No slot is involved, so a
// true answer does not promise that has_bonus_card_for_slot is true for a given slot.
bool c_account_data::has_usable_bonus_card(const c_squad_player* player) const
{
    if (!player || !m_database)
        return false;
    for (int i = 0; i < cards[kBonus].size(); ++i)
    {
        const ExclusiveCardDef* card =
            static_cast<const ExclusiveCardDef*>(club_card(kBonus, cards[kBonus].get_at(i)));
        if (card && card->CanBeUsedBy(player->card))
            return true;
    }
    return false;
}

// The same test as has_usable_bonus_card, over the owned moves; it does not separate attack from
// defense.
bool c_account_data::has_usable_move_card(const c_squad_player* player) const
{
    if (!player || !m_database)
        return false;
    for (int i = 0; i < cards[kMove].size(); ++i)
    {
        const ExclusiveCardDef* card =
            static_cast<const ExclusiveCardDef*>(club_card(kMove, cards[kMove].get_at(i)));
        if (card && card->CanBeUsedBy(player->card))
            return true;
    }
    return false;
}

// ---- free cards ----

bool c_account_data::collect_free_player_cards(QNVList* out_cards, QNVList* out_counts) const
{
    if (!out_cards || !out_counts || !m_database)
        return false;
    out_cards->Clear();
    out_counts->Clear();
    const c_card_count_list& owned = cards[kPlayer];
    for (int i = 0; i < owned.size(); ++i)
    {
        const int id = owned.get_at(i);
        const BasicCardDef* card = club_card(kPlayer, id);
        // The squad is asked by card ID, so once it holds a card, further owned copies of that
        // card are left out as well.
        if (card && !squad.holds_card(id))
            out_cards->Add(const_cast<BasicCardDef*>(card));
    }
    // Sorting moves only out_cards, so the counts are looked up afterwards in the sorted order.
    // Adding them in the loop above would leave them beside the wrong cards.
    out_cards->Sort(CompareFreePlayers);
    for (int i = 0; i < out_cards->Count(); ++i)
    {
        const int id = static_cast<const BasicCardDef*>(out_cards->Get(i))->ID;
        out_counts->Add(reinterpret_cast<void*>(static_cast<intptr_t>(owned.get_count(id))));
    }
    return true;
}

// This and the other staff and sponsor lists keep the order of the owned list, so card and count
// can be added together as there is no later sort.
bool c_account_data::collect_free_doctor_cards(QNVList* out_cards, QNVList* out_counts) const
{
    if (!out_cards || !out_counts || !m_database)
        return false;
    out_cards->Clear();
    out_counts->Clear();
    for (int i = 0; i < cards[kDoctor].size(); ++i)
    {
        int count = 0;
        const BasicCardDef* card = club_card(kDoctor, cards[kDoctor].get_at(i, &count));
        // Cards already placed in the doctor list are left out; the count given is the full owned
        // count of the card.
        if (card && doctors.holds_no_card(card))
            AddPair(out_cards, out_counts, card, count);
    }
    return true;
}

bool c_account_data::collect_free_trainer_cards(QNVList* out_cards, QNVList* out_counts) const
{
    if (!out_cards || !out_counts || !m_database)
        return false;
    out_cards->Clear();
    out_counts->Clear();
    for (int i = 0; i < cards[kTrainer].size(); ++i)
    {
        int count = 0;
        const BasicCardDef* card = club_card(kTrainer, cards[kTrainer].get_at(i, &count));
        if (card && trainers.holds_no_card(card))
            AddPair(out_cards, out_counts, card, count);
    }
    return true;
}

bool c_account_data::collect_free_coach_cards(QNVList* out_cards, QNVList* out_counts) const
{
    if (!out_cards || !out_counts || !m_database)
        return false;
    out_cards->Clear();
    out_counts->Clear();
    for (int i = 0; i < cards[kCoach].size(); ++i)
    {
        int count = 0;
        const BasicCardDef* card = club_card(kCoach, cards[kCoach].get_at(i, &count));
        // Coaches are asked through is_free with the coach definition, where the doctor, trainer
        // and sponsor lists use holds_no_card.
        if (card && coaches.is_free(static_cast<const CoachCardDef*>(card)))
            AddPair(out_cards, out_counts, card, count);
    }
    return true;
}

bool c_account_data::collect_free_sponsor_cards(QNVList* out_cards, QNVList* out_counts) const
{
    if (!out_cards || !out_counts || !m_database)
        return false;
    out_cards->Clear();
    out_counts->Clear();
    for (int i = 0; i < cards[kSponsor].size(); ++i)
    {
        int count = 0;
        const BasicCardDef* card = club_card(kSponsor, cards[kSponsor].get_at(i, &count));
        if (card && sponsors.holds_no_card(card))
            AddPair(out_cards, out_counts, card, count);
    }
    return true;
}

// Matches on the building slot's name, ignoring case. Unlike the free lists it makes no test for
// cards in use, so the list kept under kBuildingsInUse has no effect on the result.
bool c_account_data::collect_build_cards_for_slot(QNVList* out_cards, QNVList* out_counts,
                                                  const QNVString& slot) const
{
    if (!out_cards || !out_counts || !m_database)
        return false;
    out_cards->Clear();
    out_counts->Clear();
    for (int i = 0; i < cards[kBuilding].size(); ++i)
    {
        int count = 0;
        const BuildCardDef* card =
            static_cast<const BuildCardDef*>(club_card(kBuilding, cards[kBuilding].get_at(i, &count)));
        if (card && card->BuildSlot.CompareNoCase(slot) == 0)
            AddPair(out_cards, out_counts, card, count);
    }
    return true;
}

// ---- EP ----

int c_account_data::building_ep(const char* building, int capacity) const
{
    if (!m_database)
        return 0;
    int sum = 0;
    for (int phase = 1; phase <= capacity; ++phase)
        sum += m_database->GetSlotEP(building, phase);
    return sum;
}

// The building names here and below are lookup keys for GetSlotEP and must match the slot cost
// data. The capacities are fields that parse_account_reply reads from the server text.
int c_account_data::get_player_slots_ep() const
{
    return building_ep("PLAYER", pmax);
}
int c_account_data::get_coach_slots_ep() const
{
    return building_ep("COACH", cmax);
}
int c_account_data::get_doctor_slots_ep() const
{
    return building_ep("DOCTOR", dmax);
}
int c_account_data::get_trainer_slots_ep() const
{
    return building_ep("TRAINER", tmax);
}
int c_account_data::get_fooddrinks_slots_ep() const
{
    return building_ep("FOODDRINKS", fdmax);
}
int c_account_data::get_fanshop_slots_ep() const
{
    return building_ep("FANSHOP", fmax);
}
int c_account_data::get_tribune_w_ep() const
{
    return building_ep("TRIB_W", wtrib);
}
int c_account_data::get_tribune_o_ep() const
{
    return building_ep("TRIB_O", otrib);
}
int c_account_data::get_tribune_n_ep() const
{
    return building_ep("TRIB_N", ntrib);
}
int c_account_data::get_tribune_z_ep() const
{
    return building_ep("TRIB_Z", ztrib);
}

int c_account_data::get_tribunes_ep() const
{
    return get_tribune_w_ep() + get_tribune_o_ep() + get_tribune_n_ep() + get_tribune_z_ep();
}

// Sponsor EP comes from the cards placed in the slots, not from the slot costs that building_ep
// adds up, so an empty slot adds nothing.
int c_account_data::get_sponsors_ep() const
{
    int sum = 0;
    for (int i = 0; i < sponsors.count(); ++i)
    {
        const c_card_slot_entry* entry = sponsors.get(i);
        if (entry && entry->card)
            sum += static_cast<const SponsorCardDef*>(entry->card)->EP;
    }
    return sum;
}

int c_account_data::get_total_ep() const
{
    const int total = get_tribunes_ep() + get_player_slots_ep() + get_coach_slots_ep() +
                      get_doctor_slots_ep() + get_trainer_slots_ep() + get_fooddrinks_slots_ep() +
                      get_fanshop_slots_ep() + get_sponsors_ep();
    // The result is at least 1: with no database and no sponsor cards the sum is 0 and the caller
    // gets 1.
    return total <= 0 ? 1 : total;
}

// ---- item use ----

int c_account_data::count_doctor_uses() const
{
    // Adds the remaining injury uses over all doctor items. can_use_doctor needs this sum above 0,
    // and list_item_options shows it as the count of the single doctor option.
    int sum = 0;
    for (int i = 0; i < doctors.count(); ++i)
        sum += doctors.get(i)->injury_uses_left();
    return sum;
}

int c_account_data::count_trainer_uses() const
{
    int sum = 0;
    for (int i = 0; i < trainers.count(); ++i)
        sum += trainers.get(i)->form_uses_left();
    return sum;
}

// Picks the item with the lowest figure, which is the time its spent uses stand for less the
// progress already made. Returns null when no item has both a card and uses left.
c_doctor_item* c_account_data::pick_doctor_item() const
{
    c_doctor_item* best = nullptr;
    int best_figure = 0;
    for (int i = 0; i < doctors.count(); ++i)
    {
        c_doctor_item* item = doctors.get(i);
        const DoctorCardDef* card = item->doctor_card();
        if (item->injury_uses_left() == 0 || !card)
            continue;
        // With a maximum of 5, 3 uses left, a time of 10 per use and a progress of 4, the figure
        // is (5 - 3) * 10 - 4 = 16. An item with all its uses and no progress gives 0.
        const int figure = (card->BlessurePatchMax - item->injury_uses_left()) * card->BlessurePatchTime -
                           item->injury_progress();
        // best_figure means nothing until best is set, so the null test comes first. The strict
        // comparison keeps the earlier item on a tie.
        if (!best || figure < best_figure)
        {
            best = item;
            best_figure = figure;
        }
    }
    return best;
}

// Works as pick_doctor_item does, but on the form uses and the Vorm values of the trainer card.
// The trainer's XP uses play no part in the choice.
c_trainer_item* c_account_data::pick_trainer_item() const
{
    c_trainer_item* best = nullptr;
    int best_figure = 0;
    for (int i = 0; i < trainers.count(); ++i)
    {
        c_trainer_item* item = trainers.get(i);
        const TrainerCardDef* card = item->trainer_card();
        if (item->form_uses_left() == 0 || !card)
            continue;
        // A maximum of 4 with 1 use left, a time of 6 and a progress of 5 gives 3 * 6 - 5 = 13, so
        // an item at 12 would be picked before it.
        const int figure =
            (card->VormPatchMax - item->form_uses_left()) * card->VormPatchTime - item->form_progress();
        if (!best || figure < best_figure)
        {
            best = item;
            best_figure = figure;
        }
    }
    return best;
}

bool c_account_data::can_use_doctor(const c_squad_player* player) const
{
    // Form 70 is included here and in can_use_trainer, so at exactly 70 both kinds of item are
    // allowed.
    return player && count_doctor_uses() > 0 && player->form <= 70;
}

bool c_account_data::can_use_trainer(const c_squad_player* player) const
{
    // The upper end is 149 because use_trainer_item stops at 150, where another use would gain
    // nothing.
    return player && count_trainer_uses() > 0 && player->form >= 70 && player->form <= 149;
}

// Looks at the player alone; whether a trainer item has XP uses left is checked in
// use_xp_patch_item.
bool c_account_data::can_use_xp_patch(const c_squad_player* player) const
{
    if (!player)
        return false;
    // One patch is allowed per full 25 experience. With 60 the division gives 2, so a player with
    // one patch may take another and a player with two may not, as long as kMaxXPPatches is not
    // lower.
    int limit = player->experience / 25;
    if (limit > c_squad_player::kMaxXPPatches)
        limit = c_squad_player::kMaxXPPatches;
    return player->xp_patch_count() < limit;
}

// Checks the item but not the player's form; that limit is in can_use_doctor, which the caller has
// to ask first.
bool c_account_data::use_doctor_item(c_squad_player* player, c_doctor_item* item)
{
    if (!player || !item || item->injury_uses_left() <= 0)
        return false;
    // injury_uses_left() gives access to the item's own counter, so this changes the stored value.
    // form_uses_left() and xp_uses_left() are used the same way below.
    --item->injury_uses_left();
    // Form is set to 100 whatever it was, not raised by an amount.
    player->form = 100;
    return true;
}

// As with the doctor, the form range is left to can_use_trainer; only the item's remaining uses
// are checked here.
bool c_account_data::use_trainer_item(c_squad_player* player, c_trainer_item* item)
{
    if (!player || !item || item->form_uses_left() <= 0)
        return false;
    --item->form_uses_left();
    // Adds 10 and stops at 150: 120 becomes 130, and 145 becomes 150.
    player->form = player->form + 10 > 150 ? 150 : player->form + 10;
    return true;
}

bool c_account_data::use_xp_patch_item(c_squad_player* player, c_trainer_item* item)
{
    if (!player || !item || item->xp_uses_left() < 1 || !item->trainer_card())
        return false;
    // The patch goes on before the use is taken off, so a patch the player refuses costs the item
    // nothing.
    if (!player->add_xp_patch(item->trainer_card()->XPPatchID, m_database))
        return false;
    --item->xp_uses_left();
    return true;
}

// Fills the list with the doctor option first, then the trainer option, then one XP patch option
// per trainer item. Options that cannot be used now are listed too, with their usable flag off.
bool c_account_data::list_item_options(const c_squad_player* player, c_xp_patch_list* options) const
{
    if (!options)
        return false;
    // Cleared before the database test, so a failed call does not leave options from an earlier
    // player.
    options->clear();
    if (!m_database)
        return false;
    // The item is null when pick_doctor_item finds none with uses left; the option is added all
    // the same. The trainer option below works alike.
    options->add_doctor_option(can_use_doctor(player), count_doctor_uses(), pick_doctor_item());
    options->add_trainer_option(can_use_trainer(player), count_trainer_uses(), pick_trainer_item());
    for (int i = 0; i < trainers.count(); ++i)
    {
        c_trainer_item* item = trainers.get(i);
        const TrainerCardDef* card = item->trainer_card();
        const XPPatchDef* patch = card ? m_database->GetXPPatch(card->XPPatchID) : nullptr;
        // A trainer without a card or a known XP patch ends the listing with false. The options
        // added up to that point stay in the list, so the result must be checked before using it.
        if (!patch)
            return false;
        // The usable flag speaks for the player only; the uses this item has left go in as the
        // option's count.
        options->add_xp_patch_option(patch, can_use_xp_patch(player), item, item->xp_uses_left());
    }
    return true;
}
