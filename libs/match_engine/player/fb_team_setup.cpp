#include "libs/match_engine/player/fb_team_setup.h"

#include "libs/match_engine/player/c_fb_team.h"

#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_staff_slots.h"

#include "libs/foundation/system/QNVResult.h"

#include <cstdint>

namespace
{
const char* const k_formations[] = {"4-4-2", "5-3-2", "4-2-4", "4-3-3", "5-2-3"};

// Uses travel as 16-bit numbers; a negative count leaves the card without uses.
int medic_uses(int count)
{
    const int uses = static_cast<int16_t>(count);
    return uses < 0 ? 0 : uses;
}

// The club's coach slots (one entry each, empty for an empty slot or a card the match does
// not know) and its doctor items (the match boosts use up the items' boost uses) become the
// side's team cards; each filled coach slot allows one substitution.
void add_club_cards(c_fb_team& team, const c_account_data& club)
{
    team.release_team_cards();
    int filled = 0;
    for (int i = 0; i < club.coaches.slot_count(); ++i)
    {
        const c_card_slot_entry* slot = club.coaches.get_slot(i);
        team.add_coach_card(slot ? slot->card_id : 0);
        if (slot)
            ++filled;
    }
    team.set_substitutions_left(filled);
    for (int i = 0; i < club.doctors.count(); ++i)
    {
        c_doctor_item* item = club.doctors.get(i);
        team.add_medic_card(item->card_id, medic_uses(item->boost_uses_left()));
    }
}
} // namespace

int fb_formation_index(const QNVString& tactic_text)
{
    const QNVString text = tactic_text.ToLower();
    for (int i = 0; i < 5; ++i)
        if (text == k_formations[i])
            return i;
    return 0;
}

int fb_set_up_team(c_fb_team* team, c_account_data* club, const c_tactic* tactic)
{
    const c_xni_debug log;
    if (!team || !club || !team->is_initialized())
    {
        log.error_msg("(%d) Invalid team or account given\n", __LINE__);
        return kFailure;
    }
    team->club_name = club->account_name;
    // The HUD's badges show the club's shirt: its class travels as 16 bits.
    team->club_class = static_cast<int16_t>(club->shirt);
    // Its class and rank icons show the club's rank.
    team->club_type = club->rank;
    team->set_club(club, tactic);
    team->set_tactic(0.0f, team->get_match()->get_period_duration(), fb_formation_index(club->tactic));
    add_club_cards(*team, *club);
    for (int place = 0; place < c_fb_team::kSlots; ++place)
    {
        c_fb_player* player = place < c_fb_team::kFieldSlots
                                  ? team->get_player(place)
                                  : team->get_reserve(place - c_fb_team::kFieldSlots);
        c_squad_player* record = club->get_lineup_player(place);
        if (!player || !record || !tactic)
        {
            // The line ends in "/n" as the game has always written it.
            log.error_msg("player(%d) && player_record(%d) && soccer_tactic(%d)/n", player ? 0 : 1,
                          record ? 0 : 1, tactic ? 0 : 1);
            continue;
        }
        player->setup_from_squad(record, tactic, 1.0f);
    }
    return 0;
}
