/*
 * Shows recently played cards as two stacks of three slots, one stack per side of the screen. A
 * new card enters slot 0 and flashes, the cards before it shift to smaller slots further out, and
 * a card whose time is up is hidden. The card objects of a side are recycled by the push, while
 * the controls stay with their slot in a table that the cards reach through a shared pointer. The
 * expected order is set_owner, init, open, then update with the clock's time; cards pushed before
 * open are ignored.
 */
#include "libs/client/match_app/hud/c_menu_cards_hud.h"

#include "libs/client/match_app/hud/card_sound_files.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/match/c_fb_match.h"

namespace
{
// Durations on the same clock as t. Flash and fade both count from the entry into slot 0, so a
// card lives 1.6 + 3.6 = 5.2 in total.
const float kFlash = 1.6f;
const float kFade = 3.6f;
const float kMove = 0.4f;

struct slot_geometry
{
    int x[2], y;        // group position, side 0 (left) and side 1 (right)
    int width, height;  // card image
    int image_x[2], image_y;
    float depth;
};
// Indexed by slot. The x pairs give the left stack steps towards 55 and the right stack steps
// towards 842, so both grow outwards as cards age.
const slot_geometry kGeometry[3] = {
    {{105, 792}, 4, 60, 72, {68, 0}, 20, 0.004f},
    {{75, 822}, 34, 50, 60, {78, 0}, 20, 0.005f},
    {{55, 842}, 60, 40, 48, {88, 0}, 20, 0.006f},
};

int lerp(int a, int b, float f)
{
    return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * f);
}
} // namespace

c_card_hud::c_card_hud()
    : m_slot(-1)
    , m_start_time(0.0f)
    , m_move_start(0.0f)
    , m_card_id(-1)
    , m_side(0)
    , m_slots(nullptr)
    , m_window(nullptr)
    , m_match(nullptr)
{
    name = "c_card_hud";
}

void c_card_hud::bind(card_hud_slot (*slots)[3], c_ctrl_window* window, c_fb_match* match)
{
    m_slots = slots;
    m_window = window;
    m_match = match;
}

// Looks the slot up on the card's current side and returns null for slot -1, which is how a hidden
// card is represented. Callers must test the result.
card_hud_slot* c_card_hud::entry(int slot) const
{
    if (!m_slots || slot < 0 || slot > 2)
        return nullptr;
    return &m_slots[m_side][slot];
}

void c_card_hud::set_card(const QNVString& caption, int card_id)
{
    m_caption = caption;
    m_card_id = static_cast<int16_t>(card_id);
}

// Leaves the previous texture in place when the control, window, match or card is absent.
void c_card_hud::set_picture(int image_index)
{
    card_hud_slot* e = entry(m_slot);
    if (!e || !e->image || !m_window || !m_match)
        return;
    const c_fb_card* card = m_match->get_card(m_card_id);
    if (card)
        e->image->set_texture(m_window->load_texture(card->get_image_path(image_index)), 0, 0, -1, -1);
}

// Moves the card into a slot, or hides it for a slot outside 0..2. The card's id and caption must
// be set first, because both are written to the slot's controls here.
void c_card_hud::set_slot(float t, int slot, int side)
{
    if (slot < 0 || slot > 2)
    {
        m_start_time = -1.0f;
        m_move_start = -1.0f;
        // The group is found through the old m_slot and m_side, so this has to run before they are
        // overwritten. Alpha goes back to 1 because the next card to use this group would
        // otherwise inherit the fade.
        if (card_hud_slot* e = entry(m_slot))
            if (e->group)
            {
                e->group->set_alpha(1.0f);
                e->group->set_visible(false);
            }
        m_slot = -1;
        m_side = static_cast<uint8_t>(side);
        return;
    }
    m_side = static_cast<uint8_t>(side & 1);
    m_slot = slot;
    card_hud_slot* e = entry(slot);
    const slot_geometry& g = kGeometry[0];
    if (slot == 0)
    {
        m_start_time = t;
        // A negative move start tells animate that there is no slide; a new card appears directly
        // at its slot 0 position.
        m_move_start = -1.0f;
        if (e && e->caption)
            e->caption->set_align(m_side == 1 ? 1 : 5, 0, 0);
        if (e && e->image)
        {
            e->image->set_size(g.width, g.height);
            e->image->set_position(g.image_x[m_side], g.image_y);
        }
        set_picture(0);
        if (e && e->group)
            e->group->set_position(g.x[m_side], g.y);
    }
    else
    {
        // m_start_time is deliberately left alone: a shifted card continues its fade from when it
        // first appeared and gains no extra time.
        m_move_start = t;
        set_picture(2);
    }
    if (e && e->caption)
        e->caption->set_text(m_caption);
    if (e && e->group)
    {
        e->group->set_alpha(1.0f);
        e->group->set_visible(true);
    }
}

void c_card_hud::animate(float t)
{
    if (m_slot < 0 || m_start_time < 0.0f)
        return;
    if (!m_match || !m_match->get_card(m_card_id))
    {
        error_msg("Unable to locate card data for id %d\n", m_card_id);
        return;
    }
    card_hud_slot* e = entry(m_slot);
    const float e_time = t - m_start_time;
    // Before this point a card in slot 0 alternates pictures 0 and 1, 16 steps per unit of time:
    // at 0.1, 0.1 / 1.6 * 25.6 = 1.6, truncated to 1, which is odd and gives picture 1.
    if (e_time >= kFlash)
    {
        if (e_time - kFlash >= kFade)
        {
            set_slot(t, -1, m_side);
            return;
        }
        // The flash may have stopped on picture 1, so the plain picture is put back.
        if (m_slot == 0)
            set_picture(0);
        // Falls linearly from 1 to 0: at an age of 3.4 it is 1 - 1.8 / 3.6 = 0.5.
        float alpha = 1.0f - (e_time - kFlash) / kFade;
        if (e && e->group)
            e->group->set_alpha(alpha < 0.0f ? 0.0f : alpha);
    }
    else if (m_slot == 0)
        set_picture(static_cast<int>(e_time / kFlash * 25.6f) % 2 == 1 ? 1 : 0);
    if (m_move_start >= 0.0f && e)
    {
        const float m = t - m_move_start;
        const slot_geometry& to = kGeometry[m_slot];
        // A card only slides from the neighbouring slot, 0 to 1 or 1 to 2. Halfway from 0 to 1 on
        // the left side, f is 0.5, x is 90, y is 19 and the image is 55 wide.
        const slot_geometry& from = kGeometry[m_slot == 2 ? 1 : 0];
        const float f = m >= kMove ? 1.0f : m / kMove;
        if (e->group)
        {
            e->group->set_position(lerp(from.x[m_side], to.x[m_side], f), lerp(from.y, to.y, f));
            e->group->set_depth(to.depth);
        }
        if (e->image)
        {
            e->image->set_size(lerp(from.width, to.width, f), lerp(from.height, to.height, f));
            e->image->set_position(lerp(from.image_x[m_side], to.image_x[m_side], f), to.image_y);
        }
    }
}

c_menu_cards_hud::c_menu_cards_hud()
    : m_window(nullptr)
    , m_match(nullptr)
    , m_sounds(nullptr)
    , m_opened(false)
    , m_samples{-1, -1, -1, -1}
    , m_channels{-1, -1, -1, -1}
{
    name = "c_menu_cards_hud";
}

c_menu_cards_hud::~c_menu_cards_hud() {}

int c_menu_cards_hud::set_owner(c_ctrl_window* window, c_fb_match* match, c_sound_manager* sounds)
{
    m_window = window;
    m_match = match;
    m_sounds = sounds;
    return 0;
}

// Call after set_owner, since the window and match are handed to the cards here. A null group or a
// missing child leaves null pointers in the table, which the cards check before use.
int c_menu_cards_hud::init(c_control* group)
{
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kSlots; ++slot)
        {
            // Side 0 is the user's (groups 10..12), side 1 the opponent's (0..2).
            card_hud_slot& e = m_slots[side][slot];
            e = card_hud_slot();
            if (group)
                e.group = group->find_control(side == 0 ? 10 + slot : slot, false);
            if (e.group)
            {
                e.caption = dynamic_cast<c_ctrl_text*>(e.group->find_control(0, false));
                e.image = dynamic_cast<c_ctrl_image*>(e.group->find_control(1, false));
            }
            m_cards[side][slot] = CAppRCPtr<c_card_hud>(new c_card_hud());
            m_cards[side][slot]->bind(m_slots, m_window, m_match);
        }
    state = 1;
    hide_all();
    return 0;
}

void c_menu_cards_hud::hide_all()
{
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kSlots; ++slot)
        {
            if (m_cards[side][slot])
                m_cards[side][slot]->set_slot(0.0f, -1, side);
            // Hides the groups directly as well, because a card with no slot has no entry through
            // which to hide one.
            if (m_slots[side][slot].group)
                m_slots[side][slot].group->set_visible(false);
        }
}

void c_menu_cards_hud::open()
{
    if (!is_initialized())
        return;
    if (m_sounds)
        for (int i = 0; i < 4; ++i)
        {
            // Sample indices survive close, so a sample is added once and requested again only if
            // its index is still negative.
            if (m_samples[i] < 0)
                m_samples[i] = m_sounds->add_sample(kCardSoundFiles[i]);
            m_channels[i] = -1;
        }
    m_opened = true;
    hide_all();
}

void c_menu_cards_hud::close()
{
    if (!is_initialized())
        return;
    if (m_sounds)
        for (int i = 0; i < 4; ++i)
            if (m_samples[i] >= 0)
                m_sounds->stop_sample(m_samples[i]);
    m_opened = false;
    hide_all();
}

void c_menu_cards_hud::update(float t)
{
    if (!is_initialized() || !m_opened)
        return;
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < kSlots; ++slot)
            if (m_cards[side][slot])
                m_cards[side][slot]->animate(t);
}

// Picks the sample by card type; types outside 7..11 are silent. A pan of -0.7 is passed on as
// -70.
void c_menu_cards_hud::play_card_sound(int card_id, float pan)
{
    const c_fb_card* card = m_match ? m_match->get_card(card_id) : nullptr;
    if (!card)
    {
        error_msg("Unable to locate the card %d\n", card_id);
        return;
    }
    int sample = -1;
    switch (card->type)
    {
    case 7:
    case 8: sample = 0; break;
    case 9: sample = 1; break;
    case 10: sample = 2; break;
    case 11: sample = 3; break;
    default: return;
    }
    if (!m_sounds || m_samples[sample] < 0)
        return;
    // Stops the previous playback of the same sample so that two quick cards do not overlap;
    // different samples may still sound together.
    if (m_channels[sample] >= 0)
        m_sounds->stop_channel(m_samples[sample], m_channels[sample]);
    m_channels[sample] = m_sounds->play_with_pan(m_samples[sample], 100, false, static_cast<int>(pan * 100.0f));
}

// Shifts the side's list by one and reuses the oldest card object for the new card, so no object
// is created per play.
void c_menu_cards_hud::push_card(float t, int card_id, c_fb_player* player, int side)
{
    CAppRCPtr<c_card_hud>* list = m_cards[side];
    CAppRCPtr<c_card_hud> last = list[kSlots - 1];
    // Runs from the end so that no entry is overwritten before it has been copied. A card that has
    // already expired has slot -1 and keeps it.
    for (int i = kSlots - 1; i >= 1; --i)
    {
        list[i] = list[i - 1];
        const int slot = list[i]->get_slot();
        list[i]->set_slot(t, slot == 0 ? 1 : slot == 1 ? 2 : -1, side);
    }
    list[0] = last;
    const c_fb_card* card = m_match ? m_match->get_card(card_id) : nullptr;
    list[0]->set_slot(t, -1, side);
    // Has to come before the move to slot 0, which draws the caption and picture from these
    // values. The player's name is preferred, then the card's name, then an empty caption.
    list[0]->set_card(player ? player->get_name() : card ? card->name : QNVString(), card_id);
    list[0]->set_slot(t, 0, side);
}

void c_menu_cards_hud::show_player_card(float t, int card_id, c_fb_player* player, int user_team)
{
    if (!is_initialized() || !m_opened || !player)
        return;
    // A player without a team counts as the opponent's, so the card goes to side 1.
    const bool own = player->get_team() && player->get_team()->get_index() == user_team;
    play_card_sound(card_id, own ? -0.7f : 0.7f);
    push_card(t, card_id, player, own ? 0 : 1);
}

// Passes no player on, so the caption becomes the card's own name.
void c_menu_cards_hud::show_team_card(float t, int card_id, int team_index, int user_team)
{
    if (!is_initialized() || !m_opened)
        return;
    const bool own = team_index == user_team;
    play_card_sound(card_id, own ? -0.7f : 0.7f);
    push_card(t, card_id, nullptr, own ? 0 : 1);
}
