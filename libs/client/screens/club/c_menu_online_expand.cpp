/*
 * Looks up what a club can pay with for one building and lets the user choose between the two
 * offers. setup turns the building kind into a slot name, picks one owned card for it and stores
 * card, count and price, which both offers are then drawn from. Each tick in a box goes through
 * select_payment, so the stored payment, the boxes and the OK button change together. open clears
 * the previous choice, and on_click ends the modal run with 0 or 1.
 */
#include "libs/client/screens/club/c_menu_online_expand.h"

#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <cstdint>

namespace
{
enum
{
    CREDIT_HEADER = 131,
    CREDIT_TEXT = 132,
    CARD_HEADER = 141,
    CARD_IMAGE = 142,
    CARD_NAME = 143,
    CARD_TEXT = 144,
    PAY_CREDITS_BOX = 130,
    PAY_CARD_BOX = 140
};

// Ordered like the KIND_ values, which start at 1: kind 6 reads index 5, "FANSHOP". A new kind
// needs its name at the matching index.
const char* const BUILDINGS[] = {"PLAYER", "DOCTOR", "TRAINER", "COACH", "FOODDRINKS",
                                 "FANSHOP", "TRIB_W", "TRIB_O", "TRIB_Z", "TRIB_N"};
const int BUILDING_COUNT = static_cast<int>(sizeof(BUILDINGS) / sizeof(BUILDINGS[0]));

} // namespace

c_menu_online_expand::c_menu_online_expand()
    : c_menu_screen("online_expand")
{
}

const char* c_menu_online_expand::building_of(int kind)
{
    // Kinds 1 to 10 give a name; 0 or 11 gives an empty string, which setup detects by its first
    // character.
    return kind >= KIND_PLAYER && kind < KIND_PLAYER + BUILDING_COUNT ? BUILDINGS[kind - KIND_PLAYER] : "";
}

bool c_menu_online_expand::bind_controls()
{
    return m_parts.bind(*this, true) && bind(m_credit_header, CREDIT_HEADER) && bind(m_credit_text, CREDIT_TEXT) &&
           bind(m_card_header, CARD_HEADER) && bind(m_card_name, CARD_NAME) && bind(m_card_text, CARD_TEXT) &&
           bind(m_card_image, CARD_IMAGE) && bind(m_pay_credits, PAY_CREDITS_BOX) && bind(m_pay_card, PAY_CARD_BOX);
}

const c_account_data* c_menu_online_expand::club() const
{
    c_menu_state* state = menu_state();
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    return settings ? &settings->m_own_club : nullptr;
}

int c_menu_online_expand::credits() const
{
    const c_account_data* own = club();
    return own ? own->credits : 0;
}

void c_menu_online_expand::set_texts(const QNVString& header, const QNVString& body)
{
    if (is_loaded())
        m_parts.set_texts(header, body);
}

// Card, count and price are stored even while the script is not loaded, so the getters work; only
// the drawing is skipped then. The payment is not touched here, open resets it.
void c_menu_online_expand::setup(int kind, int price)
{
    m_price = price;
    m_card = nullptr;
    m_count = 0;
    const char* building = building_of(kind);
    QNVList cards;
    QNVList counts;
    const c_account_data* own = club();
    if (*building && own && own->collect_build_cards_for_slot(&cards, &counts, building))
        for (int i = 0; i < cards.Count(); ++i)
        {
            const auto* card = static_cast<const BuildCardDef*>(cards.Get(i));
            // The list holds pointers, so each count travels as an integer in a pointer and is
            // cast back. Entry i of counts belongs to entry i of cards.
            const int count = static_cast<int>(reinterpret_cast<intptr_t>(counts.Get(i)));
            // With IDs 12, 7 and 9 and counts 1, 0 and 2, card 12 is taken first, 7 is skipped for
            // its zero count and 9 replaces 12.
            if (card && count > 0 && (!m_card || card->ID < m_card->ID))
            {
                m_card = card;
                m_count = count;
            }
        }
    if (!is_loaded())
        return;
    show_credit_offer();
    show_card_offer();
    update_buttons();
}

void c_menu_online_expand::show_credit_offer()
{
    m_credit_header->set_text(get_window_text("info_price_0"));
    const int have = credits();
    // With 500 credits and a price of 300 the first text is used and #left becomes 200; with 100
    // credits it is the second text and #left is -200.
    QNVString text = get_window_text(have >= m_price ? "info_price_1" : "info_price_2");
    text.Replace("#price", QNVString::FromInt(m_price));
    text.Replace("#credits", QNVString::FromInt(have));
    text.Replace("#left", QNVString::FromInt(have - m_price));
    m_credit_text->set_text(text);
}

void c_menu_online_expand::show_card_offer()
{
    m_card_header->set_text(get_window_text("info_card_0"));
    if (!m_card)
    {
        m_card_name->set_text(get_window_text("info_card_1"));
        m_card_text->set_text(get_window_text("info_card_2"));
        m_card_image->set_texture(load_texture(card_full_picture(0)), 0, 0, -1, -1);
        return;
    }
    m_card_name->set_text(QNVString::FromInt(m_count) + "x " + m_card->Name);
    m_card_text->set_text(m_card->Tekst);
    m_card_image->set_texture(load_texture(card_full_picture(m_card->Number)), 0, 0, -1, -1);
}

void c_menu_online_expand::update_buttons()
{
    // Credits equal to the price are enough. The OK button follows the boxes themselves, so it
    // goes off again when the last tick is removed.
    m_pay_credits->set_enabled(credits() >= m_price);
    m_pay_card->set_enabled(m_card != nullptr);
    m_parts.yes->set_enabled(m_pay_credits->is_checked() || m_pay_card->is_checked());
}

// Unticks the box that does not match the payment, so at most one stays ticked; PAY_NONE clears
// both. The buttons come last because they read the boxes.
void c_menu_online_expand::select_payment(int payment)
{
    if (payment != PAY_CARD)
        m_pay_card->set_checked(false, true);
    if (payment != PAY_CREDITS)
        m_pay_credits->set_checked(false, true);
    m_payment = payment;
    update_buttons();
}

void c_menu_online_expand::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    m_parts.start_opening(*this);
    select_payment(PAY_NONE);
    m_parts.yes->set_enabled(false);
    c_menu_screen::open();
}

void c_menu_online_expand::close(bool animate)
{
    if (!is_initialized())
        return;
    // An initialized dialog whose script is not loaded still closes through the base class, but
    // has no panel parts to slide out.
    if (is_loaded())
        m_parts.start_closing(*this, animate);
    c_menu_screen::close(animate);
}

void c_menu_online_expand::on_opened()
{
    m_parts.yes->set_enabled(false);
    m_parts.no->set_enabled(true);
    // A box ticked while the panel slid in counts from here.
    update_buttons();
}

void c_menu_online_expand::on_click(c_control* control)
{
    if (control == m_pay_credits)
        select_payment(m_pay_credits->is_checked() ? PAY_CREDITS : PAY_NONE);
    else if (control == m_pay_card)
        select_payment(m_pay_card->is_checked() ? PAY_CARD : PAY_NONE);
    else if (control == m_parts.yes && m_payment != PAY_NONE)
        set_modal_result(0);
    else if (control == m_parts.no)
        set_modal_result(1);
}
