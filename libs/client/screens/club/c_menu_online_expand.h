// c_menu_online_expand: the dialog in which the user pays for one more level of a club
// building: with credits, while the club has enough, or with an owned expansion card made for
// that building. The caller sets the texts, then the kind (the building) and the price, opens
// it modally and, on result 0 (OK), reads the payment, the price and the offered card for its
// upgrade request; 1 is cancel. The dialog reads the club record and changes nothing.
#pragma once

#include "libs/client/screens/common/c_menu_screen.h"
#include "libs/client/screens/online/online_dialog_parts.h"

class BuildCardDef;
class c_account_data;
class c_ctrl_checkbox;
class c_ctrl_image;
class c_ctrl_memobox;
class c_ctrl_text;

class c_menu_online_expand : public c_menu_screen
{
public:
    enum
    {
        PAY_NONE = 0,
        PAY_CREDITS = 1,
        PAY_CARD = 2
    };
    // Kinds of building the dialog is set up for.
    enum
    {
        KIND_PLAYER = 1,
        KIND_DOCTOR = 2,
        KIND_TRAINER = 3,
        KIND_COACH = 4,
        KIND_FOODDRINKS = 5,
        KIND_FANSHOP = 6,
        KIND_TRIBUNE_W = 7,
        KIND_TRIBUNE_O = 8,
        KIND_TRIBUNE_Z = 9,
        KIND_TRIBUNE_N = 10
    };

    c_menu_online_expand();

    // The building slot name of a kind ("PLAYER" ... "TRIB_N"); empty for any other kind.
    static const char* building_of(int kind);

    // Header and body; nothing while the script is not loaded.
    void set_texts(const QNVString& header, const QNVString& body);
    // The building and the price: offers the club's expansion card of that building with the
    // lowest number and shows both offers. Called after set_texts, before show_modal.
    void setup(int kind, int price);

    int get_payment() const { return m_payment; }
    int get_price() const { return m_price; }
    const BuildCardDef* get_card() const { return m_card; }
    int get_card_count() const { return m_count; }
    const online_dialog_parts& get_parts() const { return m_parts; }

    bool bind_controls() override;
    void open() override;
    void close(bool animate) override;
    void on_opened() override;
    void on_click(c_control* control) override;

private:
    const c_account_data* club() const;
    int credits() const;
    void show_credit_offer();
    void show_card_offer();
    void update_buttons();
    void select_payment(int payment);

    const BuildCardDef* m_card = nullptr;
    int m_count = 0;
    int m_price = 0;
    int m_payment = PAY_NONE;

    online_dialog_parts m_parts;
    c_ctrl_text* m_credit_header = nullptr;
    c_ctrl_memobox* m_credit_text = nullptr;
    c_ctrl_text* m_card_header = nullptr;
    c_ctrl_text* m_card_name = nullptr;
    c_ctrl_memobox* m_card_text = nullptr;
    c_ctrl_image* m_card_image = nullptr;
    c_ctrl_checkbox* m_pay_credits = nullptr;
    c_ctrl_checkbox* m_pay_card = nullptr;
};
