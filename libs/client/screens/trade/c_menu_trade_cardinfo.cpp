/*
 * Shows one card of a trade with its picture, its lobby price and the details of its kind.
 * show_card stores the card and rebuilds at once, clear only forgets it, and open rebuilds before
 * the window opens. rebuild hides the detail panels, then shows either the empty card or the
 * stored one. The stored pointer is only the basic part of a card, so the kind picks the database
 * table in which the full record is looked up by ID.
 */
#include "libs/client/screens/trade/c_menu_trade_cardinfo.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// The position here is the panel's index in m_panels, and get_shown_panel turns it back into the
// id, so both must keep the same order.
const int PANEL_IDS[4] = {161, 162, 163, 164};

// Gives null when the child is another type of control as well as when find_control returns null.
// The ids are searched from the panel, so panels can reuse 1, 2 and 10 upwards.
c_ctrl_text* text_of(c_control* panel, int id)
{
    return dynamic_cast<c_ctrl_text*>(panel->find_control(id, false));
}

void show_name(c_control* panel, const QNVString& name)
{
    if (c_ctrl_text* text = text_of(panel, 1))
        text->set_text(name);
}

// Child 2: a text, a text box or a memo box.
void set_description(c_control* panel, const QNVString& description)
{
    // The three control types take their text through different calls, so the type is found at run
    // time. A null child or another type changes nothing.
    c_control* child = panel->find_control(2, false);
    if (c_ctrl_text* text = dynamic_cast<c_ctrl_text*>(child))
        text->set_text(description);
    else if (c_ctrl_textbox* box = dynamic_cast<c_ctrl_textbox*>(child))
        box->set_text(description, 0, 0);
    else if (c_ctrl_memobox* memo = dynamic_cast<c_ctrl_memobox*>(child))
        memo->set_text(description);
}
} // namespace

c_menu_trade_cardinfo::c_menu_trade_cardinfo()
    : c_menu_screen("trade_cardinfo")
{
}

bool c_menu_trade_cardinfo::bind_controls()
{
    if (!bind(m_picture, 150) || !bind(m_price, 151))
        return false;
    for (int i = 0; i < 4; ++i)
    {
        if (!bind(m_panels[i], PANEL_IDS[i]))
            return false;
        // Panels start hidden, so none shows before rebuild has picked one.
        m_panels[i]->set_visible(false);
    }
    return true;
}

// Returns the first visible panel; rebuild leaves at most one visible. The null test lets this run
// before bind_controls has filled the array.
int c_menu_trade_cardinfo::get_shown_panel() const
{
    for (int i = 0; i < 4; ++i)
        if (m_panels[i] && m_panels[i]->is_visible())
            return PANEL_IDS[i];
    return 0;
}

// The pointer is kept, not a copy of the card, so the card must live until it is replaced or
// cleared. On a screen that is not loaded rebuild returns at once, and a later open shows the
// stored values.
void c_menu_trade_cardinfo::show_card(int kind, const BasicCardDef* card, int credits)
{
    m_kind = kind;
    m_card = card;
    m_credits = credits;
    rebuild();
}

// The controls are left alone, so a screen on show keeps the last card's picture and texts until
// rebuild runs again.
void c_menu_trade_cardinfo::clear()
{
    m_card = nullptr;
    m_kind = 0;
    m_credits = 0;
}

void c_menu_trade_cardinfo::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    rebuild();
    c_menu_screen::open();
}

// Takes an index from 0 to 3 without checking it and does not hide the other panels; rebuild has
// done that before.
void c_menu_trade_cardinfo::show_panel(int index)
{
    m_panels[index]->set_visible(true);
}

void c_menu_trade_cardinfo::rebuild()
{
    if (!is_loaded())
        return;
    // Hiding the panels first means that a card missing from its table ends with no panel, not
    // with the details of the card before it.
    for (c_control* panel : m_panels)
        panel->set_visible(false);
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    // No card, a credits row and missing settings share the empty card. A credits row is known by
    // its amount, not by its kind: kind 10 with a card and 0 credits would pass on to the default
    // case, with picture and price but no panel.
    if (!m_card || m_credits != 0 || !settings)
    {
        m_picture->set_texture(load_texture(card_full_picture(0)), 0, 0, -1, -1);
        m_price->set_text("---");
        show_panel(3);
        show_name(m_panels[3], "");
        set_description(m_panels[3], "");
        return;
    }
    m_picture->set_texture(
        load_texture(card_full_picture(m_card->Number)), 0, 0, -1, -1);
    // The state cannot be null here: without it settings would be null too, and the branch above
    // would have returned.
    set_lobby_price_text(m_price, &state->get_lobby_client(), m_card);
    const SoccerDatabase& database = settings->m_database;
    switch (m_kind)
    {
        case 0:
            if (const PlayerCardDef* player = database.GetPlayerCard(m_card->ID))
            {
                c_control* panel = m_panels[0];
                show_panel(0);
                set_position_colour(text_of(panel, 1), player, player->Name);
                if (c_ctrl_text* league = text_of(panel, 2))
                    league->set_text(player->GetLeagueName());
                set_position_colour(text_of(panel, 3), player, player->GetPositionName());
                // The stars take the mean of the six attributes, cut to a whole number before the
                // cast: a sum of 431 gives 71, not 71.83.
                const int sum = player->Conditie + player->Snelheid + player->Verdediging + player->Aanval +
                                player->Stealth + player->Schot;
                set_star_icons(panel->find_control(4, false), static_cast<float>(sum / 6));
                // This order decides which attribute lands in children 10 to 15 and differs from
                // the sum above: 12 is Aanval, 13 Verdediging, 14 Schot and 15 Stealth.
                const int values[6] = {player->Conditie,    player->Snelheid, player->Aanval,
                                       player->Verdediging, player->Schot,    player->Stealth};
                for (int i = 0; i < 6; ++i)
                    if (c_ctrl_text* value = text_of(panel, 10 + i))
                        value->set_text(QNVString::FromInt(values[i]));
            }
            break;
        case 1:
            if (const MoveCardDef* move = database.GetMoveCard(m_card->ID))
            {
                show_panel(1);
                show_name(m_panels[1], move->Name);
                set_description(m_panels[1], move->Tekst);
            }
            break;
        case 2:
            if (const BonusCardDef* bonus = database.GetBonusCard(m_card->ID))
            {
                show_panel(2);
                show_name(m_panels[2], bonus->Name);
                // Same attribute order as on the player panel, so child 10 + i stands for the same
                // attribute on both.
                const int values[6] = {bonus->BonusConditie,    bonus->BonusSnelheid, bonus->BonusAanval,
                                       bonus->BonusVerdediging, bonus->BonusSchot,    bonus->BonusStealth};
                for (int i = 0; i < 6; ++i)
                    set_attribute_texts(m_panels[2]->find_control(10 + i, false), values[i]);
            }
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        {
            // Five kinds share the last panel, each with its own table. Doctor and coach show the
            // short text of their match effect, the others their own Tekst. When the table has no
            // such ID, found stays null and the panel stays hidden.
            QNVString text;
            const BasicCardDef* found = nullptr;
            if (m_kind == 3)
            {
                const DoctorCardDef* doctor = database.GetDoctorCard(m_card->ID);
                found = doctor;
                text = doctor ? doctor->MatchEffect.EffectShortTekst : QNVString();
            }
            else if (m_kind == 4)
            {
                const TrainerCardDef* trainer = database.GetTrainerCard(m_card->ID);
                found = trainer;
                text = trainer ? trainer->Tekst : QNVString();
            }
            else if (m_kind == 5)
            {
                const CoachCardDef* coach = database.GetCoachCard(m_card->ID);
                found = coach;
                text = coach ? coach->MatchEffect.EffectShortTekst : QNVString();
            }
            else if (m_kind == 6)
            {
                const BuildCardDef* building = database.GetBuildCard(m_card->ID);
                found = building;
                text = building ? building->Tekst : QNVString();
            }
            else
            {
                const SponsorCardDef* sponsor = database.GetSponsorCard(m_card->ID);
                found = sponsor;
                text = sponsor ? sponsor->Tekst : QNVString();
            }
            if (!found)
                break;
            show_panel(3);
            show_name(m_panels[3], found->Name);
            set_description(m_panels[3], text);
            break;
        }
        case 8:
        case 9:
            // These kinds have no lookup. The texts are emptied because the shared panel may still
            // hold those of an earlier card.
            show_panel(3);
            show_name(m_panels[3], "");
            set_description(m_panels[3], "");
            break;
        default: break;
    }
}
