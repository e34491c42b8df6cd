// The footballer's defaults, his set-up from a squad record, and the ground-plane geometry.
#include "libs/match_engine/player/c_fb_player.h"

#include "libs/match_engine/objects/c_fb_random.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_match.h"

#include "libs/engine/core/math/NiMath.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/club/c_staff_slots.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

namespace
{
const char* const k_source = "libs/match_engine/Fb_Player";
const float k_degrees_per_radian = 57.29578f;
const float k_pi_of_angles = 3.141596f;
} // namespace

// Gives a player without squad data his values. The draws come from the match's shared generator,
// so adding, dropping or moving one changes the later draws too.
int c_fb_player::set_random_properties()
{
    fb_team_match* match = get_match();
    if (!match)
        return kFailure;
    c_fb_random& random = match->random();
    // One draw per line, in this order.
    m_base[PROP_SPEED] = static_cast<float>(40 + random.next() % 40);
    // The modulus sets the width: for a draw of zero or more, attack lies in 50..59 and defense in
    // 50..69. Stamina and shoot are fixed and take no draw.
    m_base[PROP_ATTACK] = static_cast<float>(50 + random.next() % 10);
    m_base[PROP_DEFENSE] = static_cast<float>(50 + random.next() % 20);
    m_base[PROP_STAMINA] = 100.0f;
    m_base[PROP_SHOOT] = 50.0f;
    m_base[PROP_STEALTH] = static_cast<float>(60 + random.next() % 20);
    m_base[PROP_ACCURACY] = static_cast<float>(40 + random.next() % 40);
    m_base[PROP_STUN_RESIST] = static_cast<float>(40 + random.next() % 40);
    m_base[PROP_VORM] = static_cast<float>(50 + random.next() % 40);
    for (float& bonus : m_bonus)
        bonus = 0.0f;
    m_offence_count = 0;
    m_kick_from = m_kick_velocity = m_kick_spin = NiPoint3(0.0f, 0.0f, 0.0f);
    m_kick_time = 0.0f;
    return 0;
}

// The base is the card's value and the bonus is what the squad record adds for this lineup, both
// times factor. Card speed 60, lineup speed 66 and factor 1.5 give base 90 and bonus 99 - 90 = 9.
int c_fb_player::setup_properties_from_squad(c_squad_player* record, const c_tactic* lineup, float factor)
{
    if (!is_initialized() || !record)
        return kFailure;
    const PlayerCardDef* card = record->card;
    if (!card)
    {
        // Without a card definition the defaults stay.
        error_msg(" %s(%d) : error : squad player %d has no player card\n", k_source, __LINE__,
                  record->player_id);
        return kFailure;
    }
    m_base[PROP_SPEED] = factor * card->Snelheid;
    m_base[PROP_ATTACK] = factor * card->Aanval;
    m_base[PROP_DEFENSE] = factor * card->Verdediging;
    m_base[PROP_STAMINA] = factor * card->Conditie;
    m_base[PROP_STEALTH] = factor * card->Stealth;
    m_base[PROP_SHOOT] = factor * card->Schot;
    m_base[PROP_ACCURACY] = factor * card->Accuracy;
    m_base[PROP_STUN_RESIST] = factor * card->Stunresistence;
    m_base[PROP_VORM] = factor * record->form;
    // The bases must be set before this block, since each bonus is the difference from its base,
    // and their sum is the lineup's value times factor.
    m_bonus[PROP_SPEED] = factor * record->get_speed(lineup) - m_base[PROP_SPEED];
    m_bonus[PROP_ATTACK] = factor * record->get_attack(lineup) - m_base[PROP_ATTACK];
    m_bonus[PROP_DEFENSE] = factor * record->get_defense(lineup) - m_base[PROP_DEFENSE];
    m_bonus[PROP_STEALTH] = factor * record->get_stealth(lineup) - m_base[PROP_STEALTH];
    m_bonus[PROP_STAMINA] = factor * record->get_stamina(lineup) - m_base[PROP_STAMINA];
    m_bonus[PROP_SHOOT] = factor * record->get_shot(lineup) - m_base[PROP_SHOOT];
    m_bonus[PROP_ACCURACY] = factor * record->get_accuracy(lineup) - m_base[PROP_ACCURACY];
    m_bonus[PROP_STUN_RESIST] = 0.0f;
    m_bonus[PROP_VORM] = 0.0f;
    // Taken now because setup_from_squad later puts 100 in this base; get_overall_rating still
    // needs the card's figure.
    m_start_stamina = m_base[PROP_STAMINA];
    return 0;
}

// A squad record's move card in a slot as a card of this player, or none.
static CAppRCPtr<c_fb_player_card> make_move_card(fb_team_match* match, const c_card_slot_entry* slot)
{
    // No match or an empty slot gives a null card, for which fb_make_player_card returns none.
    c_fb_card* card = match && slot ? const_cast<c_fb_card*>(match->get_card(slot->card_id)) : nullptr;
    return CAppRCPtr<c_fb_player_card>(fb_make_player_card(card));
}

void c_fb_player::set_up_move_cards(c_squad_player* record)
{
    // Emptied first, so a second set-up replaces the moves instead of adding to them.
    m_attack_moves.clear();
    m_defense_moves.clear();
    fb_team_match* match = get_match();
    for (int slot = 0; slot < 5; ++slot)
    {
        // Empty slots are skipped, so a card's place in the list need not be its slot number.
        if (CAppRCPtr<c_fb_player_card> card = make_move_card(match, record->get_attack_move(slot)))
            m_attack_moves.push_back(card);
        if (CAppRCPtr<c_fb_player_card> card = make_move_card(match, record->get_defense_move(slot)))
            m_defense_moves.push_back(card);
    }
    // A card in both lists is one object.
    for (auto& attack : m_attack_moves)
        for (auto& defense : m_defense_moves)
            if (attack->get_card()->id == defense->get_card()->id)
                attack = defense;
    // Owners are set after the merging above, so the objects that stay in the lists get theirs; a
    // shared card is simply given the same owner twice.
    for (auto* list : {&m_attack_moves, &m_defense_moves})
        for (auto& card : *list)
            card->set_owner(this);
}

int c_fb_player::setup_from_squad(c_squad_player* record, const c_tactic* lineup, float factor)
{
    if (!is_initialized() || !record)
        return kFailure;
    m_squad_id = record->player_id;
    m_player_name = record->name;
    m_squad = record;
    if (record->card)
    {
        m_card_type = record->card->GetPositionIndex();
        m_position = fb_position_from_letter(record->card->Type.c_str(), m_position);
    }
    // Without a card definition this fails and the stamina curve is skipped, but the move cards
    // are still set up.
    if (setup_properties_from_squad(record, lineup, factor) == 0)
    {
        // Effective stamina falls from 100 to the squad player's own over two periods.
        fb_team_match* match = get_match();
        // The change from 100, not the stamina itself: a player with 70 gets s = -30, which takes
        // him from 100 to 70 by time h.
        const float s = static_cast<float>(record->get_stamina(nullptr) - 100);
        const float h = 2.0f * (match ? match->get_period_duration() : 0.0f);
        // Cleared so that effects of an earlier set-up do not add to this curve.
        m_kfv_property[PROP_STAMINA].clear();
        add_property_effect(0.0f, PROP_STAMINA, h, 0.0f, s);
        // Holds the final change after h; without it the drop would end there.
        add_property_effect(h, PROP_STAMINA, 30000.0f, s, s);
        // Replaces the base and bonus just set from the squad, because the curve counts from 100.
        m_base[PROP_STAMINA] = 100.0f;
        m_bonus[PROP_STAMINA] = 0.0f;
    }
    set_up_move_cards(record);
    m_offence_count = 0;
    return 0;
}

int c_fb_player::get_player_card_id() const
{
    // Gives -1 until a squad record has been set.
    return m_squad ? m_squad->card_id : -1;
}

bool c_fb_player::is_keeper() const
{
    // The keeper is whoever holds place 0 in his team; a player without a team is none.
    return m_team && m_team->get_player(0) == this;
}

float c_fb_player::get_kick_range(float t, int id)
{
    return fb_kick_range(id, get_shoot_at(t), is_keeper());
}

float c_fb_player::direction_angle(const NiPoint3& from, const NiPoint3& to)
{
    // Degrees on the ground: 0 along +y and 90 along +x, with results from -270 to 90. Compare two
    // of them through relative_direction_angle, as 135 can come out as -225.
    return NiATan2(to.y - from.y, -(to.x - from.x)) * k_degrees_per_radian - 90.0f;
}

// Shifts the direction by one full turn when it lies more than 180 from the reference, so their
// difference shows the shorter way round. Reference 170 and direction -170 give 190, a turn of 20.
// A single turn is enough while the gap is at most 540.
float c_fb_player::relative_direction_angle(float reference, const NiPoint3& from, const NiPoint3& to)
{
    const float b = direction_angle(from, to);
    if (b - reference < -180.0f)
        return b + 360.0f;
    if (b - reference > 180.0f)
        return b - 360.0f;
    return b;
}

NiPoint3 c_fb_player::direction_from_angle(float angle)
{
    // The reverse of direction_angle: 0 gives (0, 1) and 90 gives about (1, 0). fmod keeps the
    // sign, so -90 stays negative and points along -x.
    const float r = std::fmod(angle, 360.0f) * (1.0f / 180.0f) * k_pi_of_angles;
    return NiPoint3(NiSin(r), NiCos(r), 0.0f);
}
